/*
 * Turns a JSON decode error into the field and detail shown to the user, and joins the two into
 * one sentence. fromError() chooses the wording by the kind of error, and message() adds the frame
 * around it.
 */
#include "shared/config/ConfigDecodeFailure.h"

namespace quorbi {

namespace {

QString pathOrUnknown(const json::JsonDecodeError& error)
{
    const QString path = error.pathText();
    return path.isEmpty() ? QStringLiteral("unknown") : path;
}

} // namespace

ConfigDecodeFailure ConfigDecodeFailure::fromError(const json::JsonDecodeError& error)
{
    switch (error.kind) {
    case json::JsonDecodeError::Kind::keyNotFound:
        // A missing key is named by the key alone, without the path that leads to it.
        return {error.key, QStringLiteral("Required field missing: ") + error.debugDescription};
    case json::JsonDecodeError::Kind::valueNotFound:
        // Both texts go into one arg() call, so a "%1" or "%2" inside the expected type or the
        // description is left as it is.
        return {pathOrUnknown(error),
                QStringLiteral("Value not found - expected %1: %2").arg(error.expectedType, error.debugDescription)};
    case json::JsonDecodeError::Kind::typeMismatch:
        return {pathOrUnknown(error),
                QStringLiteral("Type mismatch - expected %1: %2").arg(error.expectedType, error.debugDescription)};
    case json::JsonDecodeError::Kind::dataCorrupted:
        break;
    }
    // Corrupted data has no key to name, so the fixed word "data" stands in for the field.
    return {QStringLiteral("data"), QStringLiteral("Data corrupted: ") + error.debugDescription};
}

QString ConfigDecodeFailure::message() const
{
    // The decoder's descriptions are sentences with their own full stop; a second one would
    // read as a stray ellipsis ("at offset 35..").
    const QString stop = detail.endsWith(u'.') ? QString() : QStringLiteral(".");
    return QStringLiteral("Failed to decode '") + field + QStringLiteral("': ") + detail + stop
        + QStringLiteral(" The config file may be corrupted or from an incompatible version.");
}

} // namespace quorbi
