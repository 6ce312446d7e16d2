#include "shared/drag/DraggableKey.h"

#include "platform/json/JsonDecoder.h"
#include "shared/drag/DragPayload.h"

namespace quorbi {

DraggableKey::DraggableKey(const QString& key)
    : m_key(key)
{
}

QByteArray DraggableKey::toJson() const
{
    JsonValue object = DragPayload::object(typeValue);
    object.set("key", m_key);
    return DragPayload::write(object);
}

DraggableKey DraggableKey::decode(JsonObjectReader& reader)
{
    DraggableKey record;
    DragPayload::checkType(reader, QStringLiteral("DraggableKey"), typeValue);
    record.m_key = reader.required<QString>("key");
    return record;
}

JsonResult<DraggableKey, JsonDecodeError> DraggableKey::fromJson(const QByteArray& json)
{
    return JsonDecoder::decodeObject(json, &DraggableKey::decode);
}

} // namespace quorbi
