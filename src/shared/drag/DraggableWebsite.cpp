/*
 * Converts a dragged web site to its JSON payload and back. The address stays a QString
 * throughout: it is not parsed or normalised, so what the constructor was given is what toJson
 * writes.
 */
#include "shared/drag/DraggableWebsite.h"

#include "platform/json/JsonDecoder.h"
#include "shared/drag/DragPayload.h"

namespace quorbi {

DraggableWebsite::DraggableWebsite(const QString& name, const QString& websiteURL,
                                   const std::optional<QString>& preferredBrowser,
                                   const std::optional<QByteArray>& iconData)
    : m_name(name)
    , m_websiteURL(websiteURL)
    , m_preferredBrowser(preferredBrowser)
    , m_iconData(iconData)
{
}

QByteArray DraggableWebsite::toJson() const
{
    json::JsonValue object = DragPayload::object(typeValue);
    object.set("name", m_name);
    object.set("websiteURL", m_websiteURL);
    // Left out when no browser is preferred, and decode turns the absent key back into an empty
    // optional.
    object.setIfPresent("preferredBrowser", m_preferredBrowser);
    object.setIfPresent("iconData", m_iconData);
    return DragPayload::write(object);
}

DraggableWebsite DraggableWebsite::decode(json::JsonObjectReader& reader)
{
    DraggableWebsite record;
    DragPayload::checkType(reader, QStringLiteral("DraggableWebsite"), typeValue);
    record.m_name = reader.required<QString>("name");
    // Required like the name: a payload without an address is refused rather than built with an
    // empty one.
    record.m_websiteURL = reader.required<QString>("websiteURL");
    record.m_preferredBrowser = reader.optional<QString>("preferredBrowser");
    record.m_iconData = reader.optional<QByteArray>("iconData");
    return record;
}

json::JsonResult<DraggableWebsite, json::JsonDecodeError> DraggableWebsite::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, &DraggableWebsite::decode);
}

} // namespace quorbi
