/*
 * Converts one menu to and from a JSON object whose keys match the field names. Only the hotkey is
 * optional; a document lacking any other key fails to decode. The index is not checked for range
 * or duplicates here.
 */
#include "shared/config/MenuData.h"

namespace quorbi {

json::JsonValue MenuData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("id", id);
    object.set("name", name);
    object.set("index", index);
    object.set("isActive", isActive);
    object.setIfPresent("hotkey", hotkey);
    return object;
}

MenuData MenuData::decode(json::JsonObjectReader& reader)
{
    MenuData data;
    data.id = reader.required<QUuid>("id");
    data.name = reader.required<QString>("name");
    data.index = reader.required<std::int64_t>("index");
    data.isActive = reader.required<bool>("isActive");
    data.hotkey = reader.optional<QString>("hotkey");
    return data;
}

} // namespace quorbi
