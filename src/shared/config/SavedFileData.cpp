/*
 * Converts one saved file entry to and from a JSON object. The path is carried as text only:
 * nothing here checks that the file exists. The icon is the one key that may be missing.
 */
#include "shared/config/SavedFileData.h"

namespace quorbi {

json::JsonValue SavedFileData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("id", id);
    object.set("name", name);
    object.set("path", path);
    object.setIfPresent("iconData", iconData);
    return object;
}

SavedFileData SavedFileData::decode(json::JsonObjectReader& reader)
{
    SavedFileData data;
    data.id = reader.required<QUuid>("id");
    data.name = reader.required<QString>("name");
    data.path = reader.required<QString>("path");
    data.iconData = reader.optional<QByteArray>("iconData");
    return data;
}

} // namespace quorbi
