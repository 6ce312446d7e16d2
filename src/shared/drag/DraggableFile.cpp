/*
 * Converts a dragged file to its JSON payload and back; the key strings in toJson and decode must
 * stay equal for the round trip to hold.
 */
#include "shared/drag/DraggableFile.h"

#include "platform/json/JsonDecoder.h"
#include "shared/drag/DragPayload.h"

namespace quorbi {

DraggableFile::DraggableFile(const QString& name, const QString& path, const std::optional<QByteArray>& iconData)
    : m_name(name)
    , m_path(path)
    , m_iconData(iconData)
{
}

QByteArray DraggableFile::toJson() const
{
    json::JsonValue object = DragPayload::object(typeValue);
    object.set("name", m_name);
    object.set("path", m_path);
    object.setIfPresent("iconData", m_iconData);
    return DragPayload::write(object);
}

DraggableFile DraggableFile::decode(json::JsonObjectReader& reader)
{
    DraggableFile record;
    // A folder payload has exactly the same fields, so the type is the only thing that keeps a
    // folder from being read as a file.
    DragPayload::checkType(reader, QStringLiteral("DraggableFile"), typeValue);
    record.m_name = reader.required<QString>("name");
    record.m_path = reader.required<QString>("path");
    record.m_iconData = reader.optional<QByteArray>("iconData");
    return record;
}

json::JsonResult<DraggableFile, json::JsonDecodeError> DraggableFile::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, &DraggableFile::decode);
}

} // namespace quorbi
