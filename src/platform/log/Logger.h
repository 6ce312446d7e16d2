#pragma once

#include "platform/log/LogArgument.h"
#include "platform/log/LogLevel.h"

#include <QString>

#include <initializer_list>

namespace quorbi::log {

class LogStore;

// A logger made from a subsystem and a category, in the manner of the unified log: messages
// are printf-like formats composed with their arguments (see composeLogMessage), written to
// stderr by a background writer and to the in-process LogStore. Cheap to copy; usable from
// any thread.
class Logger {
public:
    Logger(QString subsystem, QString category, LogStore* store = nullptr);

    const QString& subsystem() const { return m_subsystem; }
    const QString& category() const { return m_category; }

    template <typename... Args> void debug(const char* format, const Args&... args) const
    {
        write(LogLevel::Debug, format, {LogArgument(args)...});
    }
    template <typename... Args> void info(const char* format, const Args&... args) const
    {
        write(LogLevel::Info, format, {LogArgument(args)...});
    }
    template <typename... Args> void notice(const char* format, const Args&... args) const
    {
        write(LogLevel::Notice, format, {LogArgument(args)...});
    }
    template <typename... Args> void error(const char* format, const Args&... args) const
    {
        write(LogLevel::Error, format, {LogArgument(args)...});
    }
    template <typename... Args> void fault(const char* format, const Args&... args) const
    {
        write(LogLevel::Fault, format, {LogArgument(args)...});
    }

    void write(LogLevel level, const char* format, std::initializer_list<LogArgument> arguments) const;

    // Stderr output can be silenced for noisy test runs (QUORBI_LOG_STDERR=0 does the same).
    static void setStderrEnabled(bool enabled);

private:
    QString m_subsystem;
    QString m_category;
    LogStore* m_store;
};

} // namespace quorbi::log
