/*
 * Converts the content of one slot to and from a JSON object, with toJson and decode naming the
 * same keys in the same order. Five keys must be present and the rest may be missing, which is how
 * one flat record serves every kind of shortcut. No rule ties the optional fields to one another
 * here, so a shortcut with none of them set still writes and reads.
 */
#include "shared/config/ShortcutData.h"

namespace quorbi {

json::JsonValue ShortcutData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("id", id);
    object.set("name", name);
    object.setIfPresent("bundleIdentifier", bundleIdentifier);
    object.setIfPresent("appPath", appPath);
    object.setIfPresent("folderPath", folderPath);
    object.setIfPresent("filePath", filePath);
    object.setIfPresent("websiteURL", websiteURL);
    object.setIfPresent("preferredBrowser", preferredBrowser);
    object.setIfPresent("iconData", iconData);
    object.setIfPresent("hotkey", hotkey);
    object.setIfPresent("terminalCommand", terminalCommand);
    object.setIfPresent("terminalApp", terminalApp);
    // These three are written even when they are 0 or false, because decode requires them;
    // skipping a default value would make the object unreadable.
    object.set("ringIndex", ringIndex);
    object.set("positionInRing", positionInRing);
    object.set("isSystemAction", isSystemAction);
    object.setIfPresent("actionType", actionType);
    object.setIfPresent("menuId", menuId);
    return object;
}

ShortcutData ShortcutData::decode(json::JsonObjectReader& reader)
{
    // A failed read is recorded in the reader and does not leave this function, so the result
    // counts only if the reader has not failed.
    ShortcutData data;
    data.id = reader.required<QUuid>("id");
    data.name = reader.required<QString>("name");
    data.bundleIdentifier = reader.optional<QString>("bundleIdentifier");
    data.appPath = reader.optional<QString>("appPath");
    data.folderPath = reader.optional<QString>("folderPath");
    data.filePath = reader.optional<QString>("filePath");
    data.websiteURL = reader.optional<QString>("websiteURL");
    data.preferredBrowser = reader.optional<QString>("preferredBrowser");
    data.iconData = reader.optional<QByteArray>("iconData");
    data.hotkey = reader.optional<QString>("hotkey");
    data.terminalCommand = reader.optional<QString>("terminalCommand");
    data.terminalApp = reader.optional<QString>("terminalApp");
    data.ringIndex = reader.required<std::int64_t>("ringIndex");
    data.positionInRing = reader.required<std::int64_t>("positionInRing");
    data.isSystemAction = reader.required<bool>("isSystemAction");
    data.actionType = reader.optional<QString>("actionType");
    data.menuId = reader.optional<QUuid>("menuId");
    return data;
}

} // namespace quorbi
