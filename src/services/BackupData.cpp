/*
 * Converts a rescue snapshot between its record form and JSON text. Writing builds a value tree
 * from the nested records' own toJson() and then prints it; reading parses the bytes and hands an
 * object reader to decode(), which passes nested readers on to the records. The key names are
 * spelled out once in each direction, so the two methods have to change together.
 */
#include "services/BackupData.h"

#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonWriter.h"

namespace quorbi {

namespace {

// Keeps the order of the list, and gives an empty array, not a missing key, for an empty list.
template <typename Record> json::JsonValue arrayOf(const QList<Record>& records)
{
    json::JsonValue array = json::JsonValue::array();
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}

} // namespace

json::JsonValue BackupData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    // The record's own version is written, not currentVersion, so whoever fills the record has to
    // set it along with the timestamp.
    object.set(QStringLiteral("version"), version);
    object.set(QStringLiteral("timestamp"), timestamp);
    if (settings)
        object.set(QStringLiteral("settings"), settings->toJson());
    object.set(QStringLiteral("rings"), arrayOf(rings));
    object.set(QStringLiteral("shortcuts"), arrayOf(shortcuts));
    object.set(QStringLiteral("websites"), arrayOf(websites));
    // Presence decides here, not size: a list that is set but empty is written as an empty array,
    // while an unset one leaves its key out.
    if (menus)
        object.set(QStringLiteral("menus"), arrayOf(*menus));
    if (files)
        object.set(QStringLiteral("files"), arrayOf(*files));
    if (terminalCommands)
        object.set(QStringLiteral("terminalCommands"), arrayOf(*terminalCommands));
    return object;
}

json::JsonResult<QByteArray, json::JsonWriteError> BackupData::encode() const
{
    return json::JsonWriter::write(toJson(), json::JsonWriter::Format::pretty);
}

// The return type carries no error; fromJson() is the entry point whose result can report one.
BackupData BackupData::decode(json::JsonObjectReader& reader)
{
    BackupData data;
    data.version = reader.required<QString>(QStringLiteral("version"));
    data.timestamp = reader.required<QDateTime>(QStringLiteral("timestamp"));
    // The nested reader exists only when there is an object to read, so settings otherwise stay
    // unset instead of becoming a record of defaults.
    if (auto settings = reader.optionalObject(QStringLiteral("settings")))
        data.settings = AppSettingsBackup::decode(*settings);
    data.rings = reader.requiredObjects(QStringLiteral("rings"), RingData::decode);
    data.shortcuts = reader.requiredObjects(QStringLiteral("shortcuts"), ShortcutData::decode);
    data.websites = reader.requiredObjects(QStringLiteral("websites"), DatedBackup<SavedWebsiteData>::decode);
    data.menus = reader.optionalObjects(QStringLiteral("menus"), DatedBackup<MenuData>::decode);
    data.files = reader.optionalObjects(QStringLiteral("files"), DatedBackup<SavedFileData>::decode);
    data.terminalCommands =
        reader.optionalObjects(QStringLiteral("terminalCommands"), DatedBackup<SavedTerminalCommandData>::decode);
    return data;
}

json::JsonResult<BackupData, json::JsonDecodeError> BackupData::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json, BackupData::decode);
}

} // namespace quorbi
