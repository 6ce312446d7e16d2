/*
 * Converts one terminal-command record to and from a JSON object. Both directions spell out the
 * same five keys by hand, so a key renamed in toJson must be renamed in decode too, or saved
 * values no longer read back.
 */
#include "shared/config/SavedTerminalCommandData.h"

namespace quorbi {

json::JsonValue SavedTerminalCommandData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("id", id);
    object.set("name", name);
    object.set("command", command);
    object.setIfPresent("terminalApp", terminalApp);
    object.setIfPresent("iconData", iconData);
    return object;
}

SavedTerminalCommandData SavedTerminalCommandData::decode(json::JsonObjectReader& reader)
{
    SavedTerminalCommandData data;
    data.id = reader.required<QUuid>("id");
    data.name = reader.required<QString>("name");
    data.command = reader.required<QString>("command");
    data.terminalApp = reader.optional<QString>("terminalApp");
    data.iconData = reader.optional<QByteArray>("iconData");
    return data;
}

} // namespace quorbi
