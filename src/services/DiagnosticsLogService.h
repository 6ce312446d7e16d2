#pragma once

#include "base/WallClock.h"
#include "platform/log/LogStore.h"
#include "services/DiagnosticsJournal.h"
#include "shared/diagnostics/DiagnosticEntry.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quorbi {

// Keeps the program's own error and fault log entries in "Diagnostics/diagnostics.jsonl" of
// the program's data folder, so users can read, clear and share them without system tools.
// A worker thread drains the log store every `interval`, counted from the end of the previous
// drain; a refresh drains once more before it reads, and so does the application's quit. Made
// and called on the GUI thread.
class DiagnosticsLogService {
public:
    struct Options {
        // Empty: "Diagnostics" in the program's data folder.
        QString folder;
        // Null: the system's.
        const base::WallClock* clock = nullptr;
        // Null: the shared one every logger writes to.
        log::LogStore* logStore = nullptr;
        // Empty: the program's user defaults.
        DiagnosticsJournal::SettingsFactory settings;
        std::chrono::milliseconds interval = std::chrono::seconds(120);
        // Tests and test builds run without the background drain.
        bool startDrainLoop = true;
    };

    DiagnosticsLogService();
    explicit DiagnosticsLogService(Options options);
    ~DiagnosticsLogService();
    DiagnosticsLogService(const DiagnosticsLogService&) = delete;
    DiagnosticsLogService& operator=(const DiagnosticsLogService&) = delete;

    const QString& logFilePath() const { return m_journal->filePath(); }

    // Drains on a worker thread, then hands the stored entries (oldest first) to `done` on the
    // thread of `context`; never called once `context` is gone.
    void refreshEntries(QObject* context, std::function<void(std::vector<DiagnosticEntry>)> done);
    void clearLog();
    // One drain on the calling thread.
    void drainNow();
    std::vector<DiagnosticEntry> loadEntries() const;

    // The plain-text report of `entries`. The version line appears only when both version texts
    // are known.
    static QString makeDiagnosticsReport(const std::vector<DiagnosticEntry>& entries,
                                         const QDateTime& generated = QDateTime::currentDateTime());
    static QString makeDiagnosticsReport(const std::vector<DiagnosticEntry>& entries, const QDateTime& generated,
                                         const std::optional<QString>& shortVersion,
                                         const std::optional<QString>& buildNumber);

private:
    void runDrainLoop(std::chrono::milliseconds interval);

    std::shared_ptr<DiagnosticsJournal> m_journal;
    QObject m_receiver; // ends the quit connection with the service
    QList<QFuture<std::vector<DiagnosticEntry>>> m_refreshes;

    std::mutex m_loopMutex;
    std::condition_variable m_loopWake;
    bool m_stopping = false;
    std::thread m_loop;
};

} // namespace quorbi
