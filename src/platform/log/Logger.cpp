#include "platform/log/Logger.h"

#include "platform/log/LogFormat.h"
#include "platform/log/LogStore.h"
#include "platform/log/StderrWriter.h"

#include <QDateTime>

#include <span>

namespace quorbi::log {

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
    if (writer.enabled()) {
        const QString line = entry.date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u' '
            + logLevelName(level) + u' ' + m_category + QStringLiteral(": ") + entry.message + u'\n';
        writer.enqueue(line.toStdString());
    }
    (m_store ? *m_store : LogStore::shared()).append(std::move(entry));
}

void Logger::setStderrEnabled(bool enabled)
{
    StderrWriter::shared().setEnabled(enabled);
}

} // namespace quorbi::log
