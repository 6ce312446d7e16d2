#pragma once

#include <QString>

#include <optional>

namespace quorbi {

// The severity of a diagnostics-log entry: the two levels the log keeps.
enum class DiagnosticLevel { error, fault };

// "error" and "fault"; anything else (other case included) gives nothing.
std::optional<DiagnosticLevel> diagnosticLevelFromText(const QString& text);
QString diagnosticLevelText(DiagnosticLevel level);

} // namespace quorbi
