#pragma once

#include "settings/SettingsPageContext.h"
#include "shared/diagnostics/DiagnosticEntry.h"

#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace quorbi {

class DiagnosticsLogService;
class GeneralButtonStyle;
class LogEntryRow;

// The Logs page: a toolbar (Refresh, Copy All, Export..., Clear) over the diagnostics log's
// entries, newest first, or a loading or an empty state. Every showing refreshes. Copy All and
// Export write the diagnostics report of the entries oldest first; Clear asks first. A refresh
// may overlap another: a result replaces the list unless a refresh started later has already
// done so, so a read that began before a clear never brings the cleared entries back.
class LogsTabView : public QWidget {
    Q_OBJECT
public:
    // At most this many rows are shown (the log keeps no more).
    static constexpr std::size_t kMaxRows = 500;
    // Rows are made in batches of this many, the next batch when the list is scrolled near its
    // end, so a long log costs only the rows near the visible area.
    static constexpr std::size_t kRowBatch = 40;

    explicit LogsTabView(const SettingsPageContext& context, QWidget* parent = nullptr);

    enum class State { loading, list, empty };
    State state() const;
    bool isLoading() const { return m_pendingRefreshes > 0; }
    const std::vector<DiagnosticEntry>& entries() const { return m_entries; }
    // The rows made so far, top to bottom.
    std::vector<LogEntryRow*> rows() const;
    bool showsCopiedFeedback() const { return m_copied; }

    GeneralButtonStyle* refreshButton() const { return m_refresh; }
    GeneralButtonStyle* copyAllButton() const { return m_copyAll; }
    GeneralButtonStyle* exportButton() const { return m_export; }
    GeneralButtonStyle* clearButton() const { return m_clear; }

    void refresh();
    void copyAll();
    void exportReport();
    void confirmClear();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyEntries(std::vector<DiagnosticEntry> entries);
    void rebuildList();
    void appendRows(std::size_t count);
    void appendRowsIfNearEnd();
    void updateState();

    SettingsPageContext m_context;
    DiagnosticsLogService* m_service;
    std::vector<DiagnosticEntry> m_entries;
    int m_pendingRefreshes = 0;
    quint64 m_startedRefreshes = 0;
    quint64 m_appliedRefresh = 0;
    bool m_copied = false;

    GeneralButtonStyle* m_refresh = nullptr;
    GeneralButtonStyle* m_copyAll = nullptr;
    GeneralButtonStyle* m_export = nullptr;
    GeneralButtonStyle* m_clear = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_loadingPanel = nullptr;
    QWidget* m_emptyPanel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_listHolder = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::size_t m_builtRows = 0;
};

} // namespace quorbi
