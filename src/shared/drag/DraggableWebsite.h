#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// A web site dragged from the web-site catalogue.
// Immutable; `type` is always "website". Travels as a DragPayload.
class DraggableWebsite {
public:
    static inline const QString typeValue = QStringLiteral("website");

    DraggableWebsite(const QString& name, const QString& websiteURL, const std::optional<QString>& preferredBrowser,
                     const std::optional<QByteArray>& iconData);

    const QString& type() const { return typeValue; }
    const QString& name() const { return m_name; }
    const QString& websiteURL() const { return m_websiteURL; }
    const std::optional<QString>& preferredBrowser() const { return m_preferredBrowser; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    // Compact JSON: "type" first, then the fields in declaration order; an optional field
    // without a value is left out.
    QByteArray toJson() const;
    // Refuses an object whose "type" is not "website" (see DragPayload::checkType); a missing or
    // null optional field reads as nothing, unknown keys are ignored.
    static DraggableWebsite decode(json::JsonObjectReader& reader);
    static json::JsonResult<DraggableWebsite, json::JsonDecodeError> fromJson(const QByteArray& json);

private:
    DraggableWebsite() = default;

    QString m_name;
    QString m_websiteURL;
    std::optional<QString> m_preferredBrowser;
    std::optional<QByteArray> m_iconData;
};

} // namespace quorbi
