#pragma once

#include "platform/log/LogArgument.h"

#include <QString>

#include <span>

namespace quorbi::log {

// Composes a printf-like log format with its arguments, the way the unified log shows it:
// "%s" and "%@" take any argument as text, "%d", "%ld", "%lld", "%u", "%x", "%X" integers
// (with flags and width, "%02X"), "%.1f" and friends doubles, "%{bool}d" writes "true" or
// "false", "%{public}" / "%{private}" are accepted and ignored, "%%" is a percent sign.
// A conversion without an argument left writes "<missing>"; surplus arguments are ignored.
QString composeLogMessage(const char* format, std::span<const LogArgument> arguments);

} // namespace quorbi::log
