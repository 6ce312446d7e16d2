#pragma once

#include "services/ReleaseNotesService.h"
#include "shared/ReleaseNote.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorbi {

class ReleaseNoteCard;
struct SettingsPageContext;

// The Release Notes page: reads the notes once when it first comes on screen with none shown
// and no failure, and shows a loading view, the failure with "Retry", an empty view or the
// timeline of cards in the server's order. Each read writes its outcome to standard output. The
// read started by the page's appearance is dropped with the page; one started by "Retry" still
// writes its lines after the page is gone, but changes nothing.
class ReleaseNotesTabView : public QWidget {
    Q_OBJECT
public:
    // Reads through the context's service, or one of the page's own when it has none.
    explicit ReleaseNotesTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    // With a service of the page's own with these options (the CA bundle), for builds and tests
    // with a server of their own.
    ReleaseNotesTabView(const SettingsPageContext& context, ReleaseNotesService::Options options,
                        QWidget* parent = nullptr);

    enum class State { loading, failure, empty, timeline };
    State state() const;
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QList<ReleaseNote>& releaseNotes() const { return m_notes; }
    QList<ReleaseNoteCard*> cards() const;
    QPushButton* retryButton() const { return m_retry; }

    // Starts a read whose result is applied only while the page and `context` live. With
    // `outlivesPage` its outcome lines are written even when the page is gone by then.
    void loadReleaseNotes(QObject* context, bool outlivesPage);
    // The lines a read's outcome writes to standard output.
    static QStringList outcomeLines(const ReleaseNotesService::Outcome& outcome);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ReleaseNotesTabView(std::unique_ptr<ReleaseNotesService> ownService, ReleaseNotesService* sharedService,
                        QWidget* parent);

    void apply(ReleaseNotesService::Outcome outcome);
    void rebuild();

    std::unique_ptr<ReleaseNotesService> m_ownService;
    ReleaseNotesService* m_service = nullptr;
    QList<ReleaseNote> m_notes;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    QPointer<QObject> m_appearanceRead;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_retry = nullptr;
};

} // namespace quorbi
