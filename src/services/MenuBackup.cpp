/*
 * Converts one menu record to a JSON object and back under the same six keys. A key changed in one
 * direction must change in the other, or written records no longer read back.
 */
#include "services/MenuBackup.h"

namespace quorbi {

json::JsonValue MenuBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set(QStringLiteral("id"), id);
    object.set(QStringLiteral("name"), name);
    object.set(QStringLiteral("index"), index);
    object.set(QStringLiteral("isActive"), isActive);
    object.setIfPresent(QStringLiteral("hotkey"), hotkey);
    object.setIfPresent(QStringLiteral("createdAt"), createdAt);
    return object;
}

MenuBackup MenuBackup::decode(json::JsonObjectReader& reader)
{
    MenuBackup record;
    record.id = reader.required<QUuid>(QStringLiteral("id"));
    record.name = reader.required<QString>(QStringLiteral("name"));
    record.index = reader.required<qint64>(QStringLiteral("index"));
    record.isActive = reader.required<bool>(QStringLiteral("isActive"));
    // Optional because toJson writes these two through setIfPresent; the four above are set every
    // time and so are required.
    record.hotkey = reader.optional<QString>(QStringLiteral("hotkey"));
    record.createdAt = reader.optional<QDateTime>(QStringLiteral("createdAt"));
    return record;
}

} // namespace quorbi
