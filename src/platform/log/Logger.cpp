/*
 * Builds a dated entry from each log call, queues it as a line for stderr when that is enabled,
 * and stores it.
 */
#include "platform/log/Logger.h"

#include "platform/log/LogFormat.h"
#include "platform/log/LogStore.h"
#include "platform/log/StderrWriter.h"

#include <QDateTime>

#include <span>

namespace quorbi::log {

// The store is not owned and must outlive this logger and its copies. Null selects the shared
// store at each write.
Logger::Logger(QString subsystem, QString category, LogStore* store)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
    , m_store(store)
{
}

void Logger::write(LogLevel level, const char* format, std::initializer_list<LogArgument> arguments) const
{
    LogEntry entry;
    entry.date = QDateTime::currentDateTimeUtc();
    entry.level = level;
    entry.subsystem = m_subsystem;
    entry.category = m_category;
    entry.message = composeLogMessage(format, std::span<const LogArgument>(arguments.begin(), arguments.size()));

    StderrWriter& writer = StderrWriter::shared();
    // Checking first avoids formatting a line nobody wants. This must come before the append,
    // which moves the entry away.
    if (writer.enabled()) {
        // The store below keeps the message as it was; only the line-oriented sink escapes it.
        writer.enqueue(stderrLine(entry).toStdString());
    }
    (m_store ? *m_store : LogStore::shared()).append(std::move(entry));
}

void Logger::setStderrEnabled(bool enabled)
{
    StderrWriter::shared().setEnabled(enabled);
}

} // namespace quorbi::log
