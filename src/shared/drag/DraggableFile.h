#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// A file dragged from the file catalogue.
// Immutable; `type` is always "file". Travels as a DragPayload.
class DraggableFile {
public:
    static inline const QString typeValue = QStringLiteral("file");

    DraggableFile(const QString& name, const QString& path, const std::optional<QByteArray>& iconData);

    const QString& type() const { return typeValue; }
    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    // Compact JSON: "type" first, then the fields in declaration order; an optional field
    // without a value is left out.
    QByteArray toJson() const;
    // Refuses an object whose "type" is not "file" (see DragPayload::checkType); a missing or
    // null optional field reads as nothing, unknown keys are ignored.
    static DraggableFile decode(json::JsonObjectReader& reader);
    static json::JsonResult<DraggableFile, json::JsonDecodeError> fromJson(const QByteArray& json);

private:
    DraggableFile() = default;

    QString m_name;
    QString m_path;
    std::optional<QByteArray> m_iconData;
};

} // namespace quorbi
