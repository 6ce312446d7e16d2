/*
 * Turns one saved web site into a JSON object for a snapshot and builds it again from such an
 * object. Both directions spell the same eight keys, so a key renamed in one must be renamed in
 * the other, and snapshots already written would still carry the old name.
 */
#include "services/WebsiteBackup.h"

namespace quorbi {

json::JsonValue WebsiteBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set(QStringLiteral("id"), id);
    object.set(QStringLiteral("name"), name);
    object.set(QStringLiteral("url"), url);
    object.setIfPresent(QStringLiteral("preferredBrowser"), preferredBrowser);
    object.setIfPresent(QStringLiteral("iconData"), iconData);
    object.setIfPresent(QStringLiteral("iconType"), iconType);
    object.setIfPresent(QStringLiteral("emojiText"), emojiText);
    object.setIfPresent(QStringLiteral("createdAt"), createdAt);
    return object;
}

WebsiteBackup WebsiteBackup::decode(json::JsonObjectReader& reader)
{
    WebsiteBackup record;
    // These three are read as required and the rest as optional; a field added later should be
    // optional if earlier snapshots are to decode.
    record.id = reader.required<QUuid>(QStringLiteral("id"));
    record.name = reader.required<QString>(QStringLiteral("name"));
    record.url = reader.required<QString>(QStringLiteral("url"));
    record.preferredBrowser = reader.optional<QString>(QStringLiteral("preferredBrowser"));
    record.iconData = reader.optional<QByteArray>(QStringLiteral("iconData"));
    record.iconType = reader.optional<QString>(QStringLiteral("iconType"));
    record.emojiText = reader.optional<QString>(QStringLiteral("emojiText"));
    record.createdAt = reader.optional<QDateTime>(QStringLiteral("createdAt"));
    return record;
}

} // namespace quorbi
