#pragma once

#include "base/WallClock.h"
#include "platform/log/LogStore.h"
#include "shared/diagnostics/DiagnosticEntry.h"

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quorbi {

// The diagnostics file and its last-drain date, shared by the drain loop, refreshes and
// clearing. Every operation that reads and then writes the file or the date holds one lock
// for its whole length, so a drain that read its date before a clear cannot write after it.
// Safe to use from any thread.
//
// File: one compact DiagnosticEntry per line, oldest first, lines joined by "\n" without a
// final line break, at most `capacity` entries, written atomically.
class DiagnosticsJournal {
public:
    static constexpr std::size_t capacity = 500;
    static inline const QString lastDrainDateKey = QStringLiteral("diagnostics.lastDrainDate");

    // Called on the thread that needs the settings; each call makes an object of its own.
    using SettingsFactory = std::function<std::unique_ptr<QSettings>()>;

    DiagnosticsJournal(QString filePath, const base::WallClock& clock, log::LogStore& logStore,
                       SettingsFactory settings);

    const QString& filePath() const { return m_filePath; }

    // Copies the program's error and fault entries dated strictly after the last drain into the
    // file (scrubbed), and moves the last-drain date to the newest entry seen at any level.
    void drain();
    // Empties the file and sets the last-drain date to now.
    void clear();
    // The entries of the file, oldest first; lines that do not decode are skipped.
    std::vector<DiagnosticEntry> load() const;

private:
    std::vector<DiagnosticEntry> loadLocked() const;
    void saveLocked(const std::vector<DiagnosticEntry>& entries) const;

    const QString m_filePath;
    const base::WallClock& m_clock;
    log::LogStore& m_logStore;
    const SettingsFactory m_settings;
    mutable std::mutex m_mutex;
};

} // namespace quorbi
