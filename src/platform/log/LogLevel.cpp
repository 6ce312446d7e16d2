/*
 * Maps each log level to the fixed lower-case word that stands for it in written log lines.
 */
#include "platform/log/LogLevel.h"

namespace quorbi::log {

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return QStringLiteral("debug");
    case LogLevel::Info:
        return QStringLiteral("info");
    case LogLevel::Notice:
        return QStringLiteral("notice");
    case LogLevel::Error:
        return QStringLiteral("error");
    case LogLevel::Fault:
        return QStringLiteral("fault");
    }
    // Reached only by a value outside the enumerators, such as a cast number.
    return QStringLiteral("info");
}

} // namespace quorbi::log
