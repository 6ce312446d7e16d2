#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"
#include "shared/workspace/DiscoveredFolder.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// A folder dragged from the folder catalogue.
// Immutable; `type` is always "folder". Travels as a DragPayload.
class DraggableFolder {
public:
    static inline const QString typeValue = QStringLiteral("folder");

    DraggableFolder(const QString& name, const QString& path, const std::optional<QByteArray>& iconData);

    // The folder's name, path and icon (its id and system flag are not carried); logs the
    // creation under the "drag" category.
    static DraggableFolder fromDiscoveredFolder(const DiscoveredFolder& folder);

    const QString& type() const { return typeValue; }
    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    // Compact JSON: "type" first, then the fields in declaration order; an optional field
    // without a value is left out.
    QByteArray toJson() const;
    // Refuses an object whose "type" is not "folder" (see DragPayload::checkType); a missing or
    // null optional field reads as nothing, unknown keys are ignored.
    static DraggableFolder decode(json::JsonObjectReader& reader);
    static json::JsonResult<DraggableFolder, json::JsonDecodeError> fromJson(const QByteArray& json);

private:
    DraggableFolder() = default;

    QString m_name;
    QString m_path;
    std::optional<QByteArray> m_iconData;
};

} // namespace quorbi
