/*
 * Maps a saved terminal command to a JSON object and back, with the same keys in both methods. The
 * identifier, name and command text are required on reading; the terminal, icon and creation date
 * may be absent.
 */
#include "services/TerminalCommandBackup.h"

namespace quorbi {

json::JsonValue TerminalCommandBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set(QStringLiteral("id"), id);
    object.set(QStringLiteral("name"), name);
    object.set(QStringLiteral("command"), command);
    object.setIfPresent(QStringLiteral("terminalApp"), terminalApp);
    object.setIfPresent(QStringLiteral("iconData"), iconData);
    object.setIfPresent(QStringLiteral("createdAt"), createdAt);
    return object;
}

TerminalCommandBackup TerminalCommandBackup::decode(json::JsonObjectReader& reader)
{
    TerminalCommandBackup record;
    record.id = reader.required<QUuid>(QStringLiteral("id"));
    record.name = reader.required<QString>(QStringLiteral("name"));
    record.command = reader.required<QString>(QStringLiteral("command"));
    record.terminalApp = reader.optional<QString>(QStringLiteral("terminalApp"));
    record.iconData = reader.optional<QByteArray>(QStringLiteral("iconData"));
    // Left empty when the snapshot has no date, so that a restore can tell a missing date from a
    // real one.
    record.createdAt = reader.optional<QDateTime>(QStringLiteral("createdAt"));
    return record;
}

} // namespace quorbi
