#include "shared/AppLogger.h"

namespace quorbi {

Logger AppLogger::makeAppLogger(const QString& category)
{
    return Logger(subsystem, category);
}

// Function-local statics give the once-only, thread-safe creation on first use.
const Logger& AppLogger::app() { static const Logger l = makeAppLogger(QStringLiteral("app")); return l; }
const Logger& AppLogger::hotkey() { static const Logger l = makeAppLogger(QStringLiteral("hotkey")); return l; }
const Logger& AppLogger::window() { static const Logger l = makeAppLogger(QStringLiteral("window")); return l; }
const Logger& AppLogger::database() { static const Logger l = makeAppLogger(QStringLiteral("database")); return l; }
const Logger& AppLogger::launch() { static const Logger l = makeAppLogger(QStringLiteral("launch")); return l; }
const Logger& AppLogger::config() { static const Logger l = makeAppLogger(QStringLiteral("config")); return l; }
const Logger& AppLogger::mouse() { static const Logger l = makeAppLogger(QStringLiteral("mouse")); return l; }
const Logger& AppLogger::drag() { static const Logger l = makeAppLogger(QStringLiteral("drag")); return l; }
const Logger& AppLogger::badge() { static const Logger l = makeAppLogger(QStringLiteral("badge")); return l; }

} // namespace quorbi
