#include "shared/config/MenuData.h"

namespace quorbi {

JsonValue MenuData::toJson() const
{
    JsonValue object = JsonValue::object();
    object.set("id", id);
    object.set("name", name);
    object.set("index", index);
    object.set("isActive", isActive);
    object.setIfPresent("hotkey", hotkey);
    return object;
}

MenuData MenuData::decode(JsonObjectReader& reader)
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
