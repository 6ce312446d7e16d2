/*
 * Moves a shortcut's identity, its label and the slot it comes from through JSON. toJson writes
 * under the same keys that decode reads, and decode fills a default-made record field by field,
 * which the private constructor allows.
 */
#include "shared/drag/DraggableShortcut.h"

#include "platform/json/JsonDecoder.h"
#include "shared/drag/DragPayload.h"

namespace quorbi {

DraggableShortcut::DraggableShortcut(const QUuid& shortcutId, const QString& name,
                                     const std::optional<QString>& bundleIdentifier, std::int64_t currentRingIndex,
                                     std::int64_t currentPositionInRing, const std::optional<QByteArray>& iconData)
    : m_shortcutId(shortcutId)
    , m_name(name)
    , m_bundleIdentifier(bundleIdentifier)
    , m_currentRingIndex(currentRingIndex)
    , m_currentPositionInRing(currentPositionInRing)
    , m_iconData(iconData)
{
}

QByteArray DraggableShortcut::toJson() const
{
    json::JsonValue object = DragPayload::object(typeValue);
    object.set("shortcutId", m_shortcutId);
    object.set("name", m_name);
    object.setIfPresent("bundleIdentifier", m_bundleIdentifier);
    // Both slot numbers are written even when they are 0, since ring 0 with position 0 is a value
    // like any other and must differ from an absent one.
    object.set("currentRingIndex", m_currentRingIndex);
    object.set("currentPositionInRing", m_currentPositionInRing);
    object.setIfPresent("iconData", m_iconData);
    return DragPayload::write(object);
}

DraggableShortcut DraggableShortcut::decode(json::JsonObjectReader& reader)
{
    DraggableShortcut record;
    DragPayload::checkType(reader, QStringLiteral("DraggableShortcut"), typeValue);
    record.m_shortcutId = reader.required<QUuid>("shortcutId");
    record.m_name = reader.required<QString>("name");
    record.m_bundleIdentifier = reader.optional<QString>("bundleIdentifier");
    // Required, although the members start at 0: reading a missing number as 0 would make the
    // shortcut seem to come from ring 0, position 0.
    record.m_currentRingIndex = reader.required<std::int64_t>("currentRingIndex");
    record.m_currentPositionInRing = reader.required<std::int64_t>("currentPositionInRing");
    record.m_iconData = reader.optional<QByteArray>("iconData");
    return record;
}

json::JsonResult<DraggableShortcut, json::JsonDecodeError> DraggableShortcut::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, &DraggableShortcut::decode);
}

} // namespace quorbi
