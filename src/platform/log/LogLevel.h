#pragma once

#include <QString>

namespace quorbi::log {

enum class LogLevel { Debug, Info, Notice, Error, Fault };

// Lower-case name used on stderr and in the diagnostics log ("debug", "info", ...).
QString logLevelName(LogLevel level);

} // namespace quorbi::log
