/*
 * Gives each log category one logger for the whole program. An accessor builds its logger through
 * makeAppLogger, which pairs the category with the common subsystem, and keeps it in its own
 * static, so later calls return a reference to the same object.
 */
#include "shared/AppLogger.h"

namespace quorbi {

// Returns a new logger by value on each call and remembers nothing; the sharing comes from the
// statics in the accessors below.
log::Logger AppLogger::makeAppLogger(const QString& category)
{
    return log::Logger(subsystem, category);
}

// Function-local statics give the once-only, thread-safe creation on first use.
const log::Logger& AppLogger::app()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("app"));
    return l;
}
const log::Logger& AppLogger::hotkey()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("hotkey"));
    return l;
}
const log::Logger& AppLogger::window()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("window"));
    return l;
}
const log::Logger& AppLogger::database()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("database"));
    return l;
}
const log::Logger& AppLogger::launch()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("launch"));
    return l;
}
const log::Logger& AppLogger::config()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("config"));
    return l;
}
const log::Logger& AppLogger::mouse()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("mouse"));
    return l;
}
const log::Logger& AppLogger::drag()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("drag"));
    return l;
}
const log::Logger& AppLogger::badge()
{
    static const log::Logger l = makeAppLogger(QStringLiteral("badge"));
    return l;
}

} // namespace quorbi
