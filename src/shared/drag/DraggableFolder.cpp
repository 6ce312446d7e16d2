/*
 * Makes a folder drag payload from a discovered folder or from JSON, and writes it out as JSON
 * under the keys that decode expects.
 */
#include "shared/drag/DraggableFolder.h"

#include "platform/json/JsonDecoder.h"
#include "shared/AppLogger.h"
#include "shared/drag/DragPayload.h"

namespace quorbi {

DraggableFolder::DraggableFolder(const QString& name, const QString& path, const std::optional<QByteArray>& iconData)
    : m_name(name)
    , m_path(path)
    , m_iconData(iconData)
{
}

DraggableFolder DraggableFolder::fromDiscoveredFolder(const DiscoveredFolder& folder)
{
    AppLogger::drag().info("📁 DraggableFolder created from DiscoveredFolder: %s at %s", folder.name(), folder.path());
    // Takes the public constructor, so the result writes the same JSON as a folder built directly
    // from that name, path and icon.
    return DraggableFolder(folder.name(), folder.path(), folder.iconData());
}

QByteArray DraggableFolder::toJson() const
{
    json::JsonValue object = DragPayload::object(typeValue);
    object.set("name", m_name);
    object.set("path", m_path);
    object.setIfPresent("iconData", m_iconData);
    return DragPayload::write(object);
}

DraggableFolder DraggableFolder::decode(json::JsonObjectReader& reader)
{
    DraggableFolder record;
    // Must stay ahead of the reads below: a file payload would satisfy every one of them.
    DragPayload::checkType(reader, QStringLiteral("DraggableFolder"), typeValue);
    record.m_name = reader.required<QString>("name");
    record.m_path = reader.required<QString>("path");
    record.m_iconData = reader.optional<QByteArray>("iconData");
    return record;
}

json::JsonResult<DraggableFolder, json::JsonDecodeError> DraggableFolder::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, &DraggableFolder::decode);
}

} // namespace quorbi
