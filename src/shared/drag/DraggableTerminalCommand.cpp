/*
 * Carries a terminal command through JSON as plain text; nothing here runs, splits or quotes it.
 * toJson and decode share their key strings by convention only, so they have to be changed
 * together.
 */
#include "shared/drag/DraggableTerminalCommand.h"

#include "platform/json/JsonDecoder.h"
#include "shared/drag/DragPayload.h"

namespace quorbi {

DraggableTerminalCommand::DraggableTerminalCommand(const QString& name, const QString& command,
                                                   const std::optional<QString>& terminalApp,
                                                   const std::optional<QByteArray>& iconData)
    : m_name(name)
    , m_command(command)
    , m_terminalApp(terminalApp)
    , m_iconData(iconData)
{
}

QByteArray DraggableTerminalCommand::toJson() const
{
    json::JsonValue object = DragPayload::object(typeValue);
    object.set("name", m_name);
    object.set("command", m_command);
    // With no terminal app given the key is left out, and decode then gives nothing again, so the
    // missing choice survives the round trip.
    object.setIfPresent("terminalApp", m_terminalApp);
    object.setIfPresent("iconData", m_iconData);
    return DragPayload::write(object);
}

DraggableTerminalCommand DraggableTerminalCommand::decode(json::JsonObjectReader& reader)
{
    DraggableTerminalCommand record;
    DragPayload::checkType(reader, QStringLiteral("DraggableTerminalCommand"), typeValue);
    record.m_name = reader.required<QString>("name");
    // Unlike a missing terminal app or icon, a missing command refuses the payload.
    record.m_command = reader.required<QString>("command");
    record.m_terminalApp = reader.optional<QString>("terminalApp");
    record.m_iconData = reader.optional<QByteArray>("iconData");
    return record;
}

json::JsonResult<DraggableTerminalCommand, json::JsonDecodeError>
DraggableTerminalCommand::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, &DraggableTerminalCommand::decode);
}

} // namespace quorbi
