/*
 * Carries one key text to JSON and back as it stands; no key name is looked up here.
 */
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
    json::JsonValue object = DragPayload::object(typeValue);
    object.set("key", m_key);
    return DragPayload::write(object);
}

DraggableKey DraggableKey::decode(json::JsonObjectReader& reader)
{
    DraggableKey record;
    DragPayload::checkType(reader, QStringLiteral("DraggableKey"), typeValue);
    // The single field is required, so an object holding only its type is refused instead of
    // giving an empty key.
    record.m_key = reader.required<QString>("key");
    return record;
}

json::JsonResult<DraggableKey, json::JsonDecodeError> DraggableKey::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, &DraggableKey::decode);
}

} // namespace quorbi
