/*
 * Writes a web-site record as a JSON object and reads it back under the same keys, three of them
 * required and four left out when they hold no value.
 */
#include "shared/config/SavedWebsiteData.h"

namespace quorbi {

json::JsonValue SavedWebsiteData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("id", id);
    object.set("name", name);
    object.set("url", url);
    object.setIfPresent("preferredBrowser", preferredBrowser);
    object.setIfPresent("iconData", iconData);
    object.setIfPresent("iconType", iconType);
    object.setIfPresent("emojiText", emojiText);
    return object;
}

SavedWebsiteData SavedWebsiteData::decode(json::JsonObjectReader& reader)
{
    SavedWebsiteData data;
    data.id = reader.required<QUuid>("id");
    data.name = reader.required<QString>("name");
    data.url = reader.required<QString>("url");
    // An object without these keys still reads: the field stays empty, and toJson leaves the key
    // out again.
    data.preferredBrowser = reader.optional<QString>("preferredBrowser");
    data.iconData = reader.optional<QByteArray>("iconData");
    data.iconType = reader.optional<QString>("iconType");
    data.emojiText = reader.optional<QString>("emojiText");
    return data;
}

} // namespace quorbi
