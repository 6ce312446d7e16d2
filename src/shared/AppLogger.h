#pragma once

#include "platform/log/Logger.h"

namespace quorbi {

// The program's shared loggers: one per category under the subsystem "com.quorbi.app", each
// made on first use, once, and safe to use from any thread.
class AppLogger {
public:
    static inline const QString subsystem = QStringLiteral("com.quorbi.app");

    static log::Logger makeAppLogger(const QString& category);

    static const log::Logger& app();
    static const log::Logger& hotkey();
    static const log::Logger& window();
    static const log::Logger& database();
    static const log::Logger& launch();
    static const log::Logger& config();
    static const log::Logger& mouse();
    static const log::Logger& drag();
    static const log::Logger& badge();
};

} // namespace quorbi
