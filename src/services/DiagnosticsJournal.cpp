/*
 * Copies error and fault entries from the log store into a file of JSON lines, scrubbing their
 * messages on the way. A date kept in the settings marks how far the log has been read, so each
 * drain takes only later entries. Drain, clear and load hold the same mutex, and the two Locked
 * helpers rely on their caller holding it.
 */
#include "services/DiagnosticsJournal.h"

#include "services/AtomicFileWriter.h"
#include "services/LogScrubber.h"
#include "shared/AppLogger.h"

#include <QFile>
#include <QStringDecoder>
#include <QVariant>

namespace quorbi {

DiagnosticsJournal::DiagnosticsJournal(QString filePath, const base::WallClock& clock, log::LogStore& logStore,
                                       SettingsFactory settings)
    : m_filePath(std::move(filePath))
    , m_clock(clock)
    , m_logStore(logStore)
    , m_settings(std::move(settings))
{
}

void DiagnosticsJournal::drain()
{
    std::lock_guard lock(m_mutex);
    // Created after the lock, so it is destroyed, and flushes its pending changes, before the
    // mutex is released.
    const std::unique_ptr<QSettings> settings = m_settings();
    const QVariant stored = settings->value(lastDrainDateKey);
    // Anything but a date counts as no date: every entry is new.
    const QDateTime since = stored.typeId() == QMetaType::QDateTime ? stored.toDateTime() : QDateTime();

    QDateTime newest = since;
    std::vector<DiagnosticEntry> taken;
    for (const log::LogEntry& entry : m_logStore.entries(AppLogger::subsystem, since)) {
        // The store answers "at or after"; an entry at the stored date was copied before.
        if (since.isValid() && entry.date <= since)
            continue;
        // This comes before the level filter, so entries that are not copied also move the date
        // forward and are not read again next time.
        if (!newest.isValid() || entry.date > newest)
            newest = entry.date;
        if (entry.level != log::LogLevel::Error && entry.level != log::LogLevel::Fault)
            continue;
        taken.emplace_back(entry.date,
                           entry.level == log::LogLevel::Fault ? DiagnosticLevel::fault : DiagnosticLevel::error,
                           entry.category, LogScrubber::scrub(entry.message));
    }

    if (!taken.empty()) {
        std::vector<DiagnosticEntry> all = loadLocked();
        all.insert(all.end(), taken.begin(), taken.end());
        // Drops from the front, where the oldest copies sit. With a capacity of 100, 98 stored and
        // 5 new entries make 103, and the first 3 go.
        if (all.size() > capacity)
            all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() - capacity));
        saveLocked(all);
    }
    if (newest.isValid())
        settings->setValue(lastDrainDateKey, newest);
}

void DiagnosticsJournal::clear()
{
    std::lock_guard lock(m_mutex);
    AtomicFileWriter::write(m_filePath, QByteArray());
    // Moving the date to now keeps the next drain from bringing back entries logged before the
    // clear.
    m_settings()->setValue(lastDrainDateKey, m_clock.now());
}

std::vector<DiagnosticEntry> DiagnosticsJournal::load() const
{
    std::lock_guard lock(m_mutex);
    return loadLocked();
}

std::vector<DiagnosticEntry> DiagnosticsJournal::loadLocked() const
{
    std::vector<DiagnosticEntry> entries;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // One invalid UTF-8 sequence discards the whole text, whereas a line that fails to parse below
    // is skipped on its own.
    if (decoder.hasError())
        return entries;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    entries.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        auto entry = DiagnosticEntry::fromJsonLine(line.toUtf8());
        if (entry)
            entries.push_back(std::move(entry).value());
    }
    return entries;
}

void DiagnosticsJournal::saveLocked(const std::vector<DiagnosticEntry>& entries) const
{
    QByteArrayList lines;
    lines.reserve(static_cast<qsizetype>(entries.size()));
    for (const DiagnosticEntry& entry : entries) {
        auto line = entry.toJsonLine();
        if (line)
            lines.append(std::move(line).value());
    }
    // A failed write is ignored: the previous file stays whole.
    AtomicFileWriter::write(m_filePath, lines.join('\n'));
}

} // namespace quorbi
