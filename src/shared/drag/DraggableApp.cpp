/*
 * Writes an application's drag payload as JSON and rebuilds it from JSON. toJson and decode name
 * the same keys separately, so a key changed in one must change in the other or written payloads
 * stop reading back.
 */
#include "shared/drag/DraggableApp.h"

#include "platform/json/JsonDecoder.h"
#include "shared/drag/DragPayload.h"

namespace quorbi {

DraggableApp::DraggableApp(const QString& name, const std::optional<QString>& bundleIdentifier,
                           const std::optional<QString>& appPath, const std::optional<QByteArray>& iconData)
    : m_name(name)
    , m_bundleIdentifier(bundleIdentifier)
    , m_appPath(appPath)
    , m_iconData(iconData)
{
}

QByteArray DraggableApp::toJson() const
{
    json::JsonValue object = DragPayload::object(typeValue);
    object.set("name", m_name);
    // An application with neither location nor icon is written as just type and name.
    object.setIfPresent("bundleIdentifier", m_bundleIdentifier);
    object.setIfPresent("appPath", m_appPath);
    object.setIfPresent("iconData", m_iconData);
    return DragPayload::write(object);
}

DraggableApp DraggableApp::decode(json::JsonObjectReader& reader)
{
    DraggableApp record;
    // A file or folder payload also has a name, and its path would be ignored as an unknown key,
    // so without this check it would decode as an application with no location.
    DragPayload::checkType(reader, QStringLiteral("DraggableApp"), typeValue);
    record.m_name = reader.required<QString>("name");
    record.m_bundleIdentifier = reader.optional<QString>("bundleIdentifier");
    record.m_appPath = reader.optional<QString>("appPath");
    record.m_iconData = reader.optional<QByteArray>("iconData");
    return record;
}

json::JsonResult<DraggableApp, json::JsonDecodeError> DraggableApp::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, &DraggableApp::decode);
}

} // namespace quorbi
