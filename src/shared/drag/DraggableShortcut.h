#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

// A shortcut being moved between slots: its record's id and the slot it comes from
// (`currentRingIndex`, `currentPositionInRing`). No drag source makes one; it only arises by
// decoding, and the ring's slots accept it.
// Immutable; `type` is always "shortcut". Travels as a DragPayload.
class DraggableShortcut {
public:
    static inline const QString typeValue = QStringLiteral("shortcut");

    DraggableShortcut(const QUuid& shortcutId, const QString& name, const std::optional<QString>& bundleIdentifier,
                      std::int64_t currentRingIndex, std::int64_t currentPositionInRing,
                      const std::optional<QByteArray>& iconData);

    const QString& type() const { return typeValue; }
    const QUuid& shortcutId() const { return m_shortcutId; }
    const QString& name() const { return m_name; }
    const std::optional<QString>& bundleIdentifier() const { return m_bundleIdentifier; }
    std::int64_t currentRingIndex() const { return m_currentRingIndex; }
    std::int64_t currentPositionInRing() const { return m_currentPositionInRing; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    // Compact JSON: "type" first, then the fields in declaration order; an optional field
    // without a value is left out.
    QByteArray toJson() const;
    // Refuses an object whose "type" is not "shortcut" (see DragPayload::checkType); a missing or
    // null optional field reads as nothing, unknown keys are ignored.
    static DraggableShortcut decode(json::JsonObjectReader& reader);
    static json::JsonResult<DraggableShortcut, json::JsonDecodeError> fromJson(const QByteArray& json);

private:
    DraggableShortcut() = default;

    QUuid m_shortcutId;
    QString m_name;
    std::optional<QString> m_bundleIdentifier;
    std::int64_t m_currentRingIndex = 0;
    std::int64_t m_currentPositionInRing = 0;
    std::optional<QByteArray> m_iconData;
};

} // namespace quorbi
