#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorbi {

// Where a configuration document came from. All four fields are required when the object is
// present; `exportedAt` is written and read as "yyyy-MM-ddTHH:mm:ssZ", whole seconds only.
struct ExportMetadata {
    QDateTime exportedAt;
    QString appVersion;
    QString buildNumber;
    QString exportSource;

    // The metadata of a document built at `now`: a version text the build does not know (no
    // value, or an empty text) reads "unknown".
    static ExportMetadata make(const QDateTime& now, const std::optional<QString>& appVersion,
                               const std::optional<QString>& buildNumber, const QString& exportSource);

    json::JsonValue toJson() const;
    static ExportMetadata decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
