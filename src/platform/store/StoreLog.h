#pragma once

#include "platform/log/Logger.h"

namespace quorbi::store {

// The store's own messages go to the program's "database" category. Most failures are
// returned as values; only what no caller sees (a refused attribute write, a migration step)
// is logged here.
inline const log::Logger& storeLog()
{
    static const log::Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("database"));
    return logger;
}

} // namespace quorbi::store
