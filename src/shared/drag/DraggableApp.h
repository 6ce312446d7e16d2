#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// An application dragged from the application catalogue; either location may be missing.
// Immutable; `type` is always "app". Travels as a DragPayload.
class DraggableApp {
public:
    static inline const QString typeValue = QStringLiteral("app");

    DraggableApp(const QString& name, const std::optional<QString>& bundleIdentifier,
                 const std::optional<QString>& appPath, const std::optional<QByteArray>& iconData);

    const QString& type() const { return typeValue; }
    const QString& name() const { return m_name; }
    const std::optional<QString>& bundleIdentifier() const { return m_bundleIdentifier; }
    const std::optional<QString>& appPath() const { return m_appPath; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    // Compact JSON: "type" first, then the fields in declaration order; an optional field
    // without a value is left out.
    QByteArray toJson() const;
    // Refuses an object whose "type" is not "app" (see DragPayload::checkType); a missing or
    // null optional field reads as nothing, unknown keys are ignored.
    static DraggableApp decode(json::JsonObjectReader& reader);
    static json::JsonResult<DraggableApp, json::JsonDecodeError> fromJson(const QByteArray& json);

private:
    DraggableApp() = default;

    QString m_name;
    std::optional<QString> m_bundleIdentifier;
    std::optional<QString> m_appPath;
    std::optional<QByteArray> m_iconData;
};

} // namespace quorbi
