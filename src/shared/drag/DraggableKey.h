#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// A key cap dragged from the launch-key editor: the launch key for the slot it lands on.
// Immutable; `type` is always "key". Travels as a DragPayload.
class DraggableKey {
public:
    static inline const QString typeValue = QStringLiteral("key");

    explicit DraggableKey(const QString& key);

    const QString& type() const { return typeValue; }
    const QString& key() const { return m_key; }

    // Compact JSON: "type" first, then the fields in declaration order; an optional field
    // without a value is left out.
    QByteArray toJson() const;
    // Refuses an object whose "type" is not "key" (see DragPayload::checkType); a missing or
    // null optional field reads as nothing, unknown keys are ignored.
    static DraggableKey decode(json::JsonObjectReader& reader);
    static json::JsonResult<DraggableKey, json::JsonDecodeError> fromJson(const QByteArray& json);

private:
    DraggableKey() = default;

    QString m_key;
};

} // namespace quorbi
