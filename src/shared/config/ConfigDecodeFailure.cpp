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
        return {error.key, QStringLiteral("Required field missing: ") + error.debugDescription};
    case json::JsonDecodeError::Kind::valueNotFound:
        return {pathOrUnknown(error),
                QStringLiteral("Value not found - expected %1: %2").arg(error.expectedType, error.debugDescription)};
    case json::JsonDecodeError::Kind::typeMismatch:
        return {pathOrUnknown(error),
                QStringLiteral("Type mismatch - expected %1: %2").arg(error.expectedType, error.debugDescription)};
    case json::JsonDecodeError::Kind::dataCorrupted:
        break;
    }
    return {QStringLiteral("data"), QStringLiteral("Data corrupted: ") + error.debugDescription};
}

QString ConfigDecodeFailure::message() const
{
    return QStringLiteral("Failed to decode '") + field + QStringLiteral("': ") + detail
        + QStringLiteral(". The config file may be corrupted or from an incompatible version.");
}

} // namespace quorbi
