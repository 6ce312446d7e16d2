#pragma once

#include "components/ConfigDocumentParser.h"
#include "components/ParsedConfigData.h"

#include <QColor>
#include <QPalette>
#include <QSet>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace quorbi::base {
class Scheduler;
}

namespace quorbi {

class AnimationEngine;
class CollapsibleArrayRow;
class CollapsibleHotkeysGroup;
class CollapsibleScalarGroup;
class LoadingIndicator;

// The configuration viewer: a configuration document's text shown raw, or parsed into
// collapsible groups of settings, the launch keys and one row per collection.
//
// The text is parsed when the viewer first comes on screen, and again 0.3 s after the owner
// hands in a changed text (a burst of changes gives one parse). The parse runs on a worker; its
// outcome comes back to the GUI thread and counts only while it belongs to the latest parse and
// the viewer still exists. A failed parse is retried after 500 ms and then after 1000 ms; when
// the third attempt fails too the raw text is shown. Meanwhile an earlier result stays on
// screen. Every delay runs on the given scheduler; rows open and close on the given engine's
// spring.
//
// Faces: raw while the parse failed for good or the owner asks for it; parsed while a result
// exists; else a spinner, with "Parsing configuration..." and the line count while a parse runs.
// The sets of opened groups, collections and icon lines live as long as the viewer. GUI thread.
class CollapsibleJSONView : public QWidget {
    Q_OBJECT
public:
    enum class Face { raw, progress, parsed };

    static constexpr std::chrono::milliseconds debounceDelay{300};
    static constexpr std::chrono::milliseconds retryStep{500};
    static constexpr int maxRetries = 2;

    CollapsibleJSONView(const QString& jsonString, bool forceRawView, base::Scheduler& scheduler,
                        AnimationEngine& animations, QWidget* parent = nullptr);

    QString jsonString() const { return m_jsonString; }
    // A text that differs from the current one is parsed again after the debounce.
    void setJsonString(const QString& jsonString);
    bool forceRawView() const { return m_forceRawView; }
    void setForceRawView(bool forceRawView);

    Face face() const { return m_face; }
    const std::optional<ParsedConfigData>& parsedConfig() const { return m_parsedConfig; }
    bool parseError() const { return m_parseError; }
    bool isParsingInProgress() const { return m_isParsingInProgress; }
    std::optional<qsizetype> estimatedItemCount() const { return m_estimatedItemCount; }
    int retryCount() const { return m_retryCount; }

    const QSet<QString>& expandedGroups() const { return m_expandedGroups; }
    const QSet<QString>& expandedSections() const { return m_expandedSections; }
    const QSet<QString>& expandedIconData() const { return m_expandedIconData; }
    void toggleGroup(const QString& name);
    void toggleSection(const QString& key);
    void toggleIconData(const QString& key);

    // The rows of the parsed face, top to bottom (empty before the first result).
    QList<QWidget*> parsedRows() const { return m_rows; }
    CollapsibleScalarGroup* scalarGroup(const QString& name) const;
    CollapsibleHotkeysGroup* hotkeysGroup() const { return m_hotkeysGroup; }
    CollapsibleArrayRow* arrayRow(const QString& key) const;
    QPlainTextEdit* rawText() const { return m_rawText; }
    QLabel* progressText() const { return m_progressText; }
    QLabel* progressCount() const { return m_progressCount; }

    static QColor colorForType(ValueType type, const QPalette& palette);

signals:
    // The owner's parse-error flag: true for an empty text and when the retries are exhausted,
    // false after a success; never for a failure that is retried.
    void parseErrorReported(bool parseError);
    // A worker's outcome has been dealt with (applied, failed, or dropped as stale).
    void parseSettled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleDebouncedParse();
    void startParsing();
    void applyParseResult(ParsedConfigData parsed);
    void handleParseFailure(const ConfigDocumentParser::Failure& failure);
    void executeParseRetry();
    void logFailure(const ConfigDocumentParser::Failure& failure) const;

    void buildFaces();
    void refreshFace();
    void rebuildParsedFace();

    QString m_jsonString;
    bool m_forceRawView;
    base::Scheduler& m_scheduler;
    AnimationEngine& m_animations;

    QSet<QString> m_expandedSections;
    QSet<QString> m_expandedIconData;
    QSet<QString> m_expandedGroups;
    std::optional<ParsedConfigData> m_parsedConfig;
    bool m_parseError = false;
    bool m_isParsingInProgress = false;
    std::optional<qsizetype> m_estimatedItemCount;
    int m_retryCount = 0;
    // Each restart of a task moves its counter on; a task that finds its number stale stops.
    std::uint64_t m_parseGeneration = 0;
    std::uint64_t m_debounceGeneration = 0;
    std::uint64_t m_retryGeneration = 0;
    bool m_appeared = false;

    Face m_face = Face::progress;
    QStackedLayout* m_faces = nullptr;
    QWidget* m_rawFace = nullptr;
    QPlainTextEdit* m_rawText = nullptr;
    QWidget* m_progressFace = nullptr;
    LoadingIndicator* m_spinner = nullptr;
    QLabel* m_progressText = nullptr;
    QLabel* m_progressCount = nullptr;
    QScrollArea* m_parsedFace = nullptr;
    QList<QWidget*> m_rows;
    CollapsibleHotkeysGroup* m_hotkeysGroup = nullptr;
};

} // namespace quorbi
