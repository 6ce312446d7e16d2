/*
 * Writes a shortcut record as one JSON object and builds a record from such an object. Both
 * methods list the same keys in the same order, so they can be compared line by line when a field
 * is added. A field's kind decides its call: std::optional members pair setIfPresent with
 * optional, the others pair set with required.
 */
#include "services/ShortcutBackup.h"

namespace quorbi {

json::JsonValue ShortcutBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set(QStringLiteral("id"), id);
    object.set(QStringLiteral("name"), name);
    // A shortcut names its target through some of these fields, so the ones it does not use can
    // stay absent rather than being written as empty text.
    object.setIfPresent(QStringLiteral("bundleIdentifier"), bundleIdentifier);
    object.setIfPresent(QStringLiteral("appPath"), appPath);
    object.setIfPresent(QStringLiteral("folderPath"), folderPath);
    object.setIfPresent(QStringLiteral("filePath"), filePath);
    object.setIfPresent(QStringLiteral("websiteURL"), websiteURL);
    object.setIfPresent(QStringLiteral("preferredBrowser"), preferredBrowser);
    // JSON has no type for raw bytes, so the icon survives the round trip only while JsonValue and
    // JsonObjectReader use the same text form for a QByteArray.
    object.setIfPresent(QStringLiteral("iconData"), iconData);
    object.setIfPresent(QStringLiteral("hotkey"), hotkey);
    object.set(QStringLiteral("ringIndex"), ringIndex);
    object.set(QStringLiteral("positionInRing"), positionInRing);
    object.set(QStringLiteral("isSystemAction"), isSystemAction);
    object.setIfPresent(QStringLiteral("actionType"), actionType);
    object.setIfPresent(QStringLiteral("menuId"), menuId);
    object.setIfPresent(QStringLiteral("terminalCommand"), terminalCommand);
    object.setIfPresent(QStringLiteral("terminalApp"), terminalApp);
    return object;
}

ShortcutBackup ShortcutBackup::decode(json::JsonObjectReader& reader)
{
    ShortcutBackup record;
    record.id = reader.required<QUuid>(QStringLiteral("id"));
    record.name = reader.required<QString>(QStringLiteral("name"));
    record.bundleIdentifier = reader.optional<QString>(QStringLiteral("bundleIdentifier"));
    record.appPath = reader.optional<QString>(QStringLiteral("appPath"));
    record.folderPath = reader.optional<QString>(QStringLiteral("folderPath"));
    record.filePath = reader.optional<QString>(QStringLiteral("filePath"));
    record.websiteURL = reader.optional<QString>(QStringLiteral("websiteURL"));
    record.preferredBrowser = reader.optional<QString>(QStringLiteral("preferredBrowser"));
    record.iconData = reader.optional<QByteArray>(QStringLiteral("iconData"));
    record.hotkey = reader.optional<QString>(QStringLiteral("hotkey"));
    // The position is required although the fields around it are optional; moving these three to
    // optional would let a record without a place in a ring pass as ring 0, position 0.
    record.ringIndex = reader.required<qint64>(QStringLiteral("ringIndex"));
    record.positionInRing = reader.required<qint64>(QStringLiteral("positionInRing"));
    record.isSystemAction = reader.required<bool>(QStringLiteral("isSystemAction"));
    record.actionType = reader.optional<QString>(QStringLiteral("actionType"));
    record.menuId = reader.optional<QUuid>(QStringLiteral("menuId"));
    record.terminalCommand = reader.optional<QString>(QStringLiteral("terminalCommand"));
    record.terminalApp = reader.optional<QString>(QStringLiteral("terminalApp"));
    return record;
}

} // namespace quorbi
