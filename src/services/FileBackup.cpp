/*
 * Converts one catalogue record to a JSON object and back; toJson and decode use the same five
 * keys, so what one writes the other can read.
 */
#include "services/FileBackup.h"

namespace quorbi {

json::JsonValue FileBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set(QStringLiteral("id"), id);
    object.set(QStringLiteral("name"), name);
    object.set(QStringLiteral("path"), path);
    object.setIfPresent(QStringLiteral("iconData"), iconData);
    object.setIfPresent(QStringLiteral("createdAt"), createdAt);
    return object;
}

FileBackup FileBackup::decode(json::JsonObjectReader& reader)
{
    FileBackup record;
    record.id = reader.required<QUuid>(QStringLiteral("id"));
    record.name = reader.required<QString>(QStringLiteral("name"));
    record.path = reader.required<QString>(QStringLiteral("path"));
    // toJson writes these two through setIfPresent, so they are read as optional and a snapshot
    // without them still decodes.
    record.iconData = reader.optional<QByteArray>(QStringLiteral("iconData"));
    record.createdAt = reader.optional<QDateTime>(QStringLiteral("createdAt"));
    return record;
}

} // namespace quorbi
