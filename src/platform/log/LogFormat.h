#pragma once

#include "platform/log/LogArgument.h"
#include "platform/log/LogEntry.h"

#include <QString>
#include <QStringView>

#include <span>

namespace quorbi::log {

// Composes a printf-like log format with its arguments, the way the unified log shows it:
// "%s" and "%@" take any argument as text, "%d", "%ld", "%lld", "%u", "%x", "%X" integers
// (with flags and width, "%02X"), "%.1f" and friends doubles, "%{bool}d" writes "true" or
// "false", "%{public}" / "%{private}" are accepted and ignored, "%%" is a percent sign.
// A conversion without an argument left writes "<missing>"; surplus arguments are ignored.
QString composeLogMessage(const char* format, std::span<const LogArgument> arguments);

// `text` with its control characters written as escapes: "\n", "\r" and "\t" as those two
// characters, the other C0 controls and DEL as "\x" and two hexadecimal digits. Messages are
// composed from user text (a hot-key text, a name, a path); escaped, such text cannot end a
// line of a line-oriented sink and forge one of its own.
QString escapeControlCharacters(QStringView text);

// The line the stderr sink writes for `entry`: local time, level, category and message, with
// the category and message escaped, ended by one line break.
QString stderrLine(const LogEntry& entry);

} // namespace quorbi::log
