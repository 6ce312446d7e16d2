#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorbi {

// A menu or catalogue entry in a rescue snapshot: the configuration document's record of it
// (`Data`, e.g. MenuData) plus `createdAt` beside its fields, written when known and read when
// present. Whether a restore keeps the date is the restorer's rule.
template <typename Data> struct DatedBackup {
    Data data;
    std::optional<QDateTime> createdAt;

    json::JsonValue toJson() const
    {
        json::JsonValue object = data.toJson();
        object.setIfPresent(QStringLiteral("createdAt"), createdAt);
        return object;
    }

    static DatedBackup decode(json::JsonObjectReader& reader)
    {
        DatedBackup backup;
        backup.data = Data::decode(reader);
        backup.createdAt = reader.optional<QDateTime>(QStringLiteral("createdAt"));
        return backup;
    }
};

} // namespace quorbi
