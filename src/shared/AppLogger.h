#pragma once

#include "platform/log/Logger.h"

namespace quorbi {

// The program's shared loggers: one per category under the subsystem "com.quorbi.app", each
// made on first use, once, and safe to use from any thread.
class AppLogger {
public:
    static inline const QString subsystem = QStringLiteral("com.quorbi.app");

    static Logger makeAppLogger(const QString& category);

    static const Logger& app();
    static const Logger& hotkey();
    static const Logger& window();
    static const Logger& database();
    static const Logger& launch();
    static const Logger& config();
    static const Logger& mouse();
    static const Logger& drag();
    static const Logger& badge();
};

} // namespace quorbi
