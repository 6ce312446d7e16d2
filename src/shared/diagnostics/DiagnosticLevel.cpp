/*
 * Maps the log levels to fixed texts and back. A level added to the enum must be named in both
 * functions, or it would be written as "error".
 */
#include "shared/diagnostics/DiagnosticLevel.h"

namespace quorbi {

std::optional<DiagnosticLevel> diagnosticLevelFromText(const QString& text)
{
    if (text == QLatin1StringView("error"))
        return DiagnosticLevel::error;
    if (text == QLatin1StringView("fault"))
        return DiagnosticLevel::fault;
    return std::nullopt;
}

QString diagnosticLevelText(DiagnosticLevel level)
{
    return level == DiagnosticLevel::fault ? QStringLiteral("fault") : QStringLiteral("error");
}

} // namespace quorbi
