/*
 * Writes the configuration document as JSON and reads it back. Both directions run the settings
 * attribute table through a macro, where FieldJson picks required or optional handling from each
 * field's C++ type, and then treat the collections, the metadata and the version by name. encode()
 * passes the result of toJson() to the writer, and fromJson() hands decode() to the JSON decoder.
 * A new settings row is therefore picked up both ways, while a new collection needs a line in
 * each.
 */
#include "shared/config/ConfigData.h"

#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonWriter.h"
#include "shared/config/FieldJson.h"
#include "shared/custom/CustomEntryJson.h"

namespace quorbi {

namespace {

// No value and an empty list part ways here: without a value the key is never set, while an empty
// list merely skips the loop and is still set as an array.
template <typename T> void setList(json::JsonValue& object, const QString& key, const std::optional<QList<T>>& list)
{
    if (!list)
        return;
    json::JsonValue array = json::JsonValue::array();
    for (const T& element : *list)
        array.append(element.toJson());
    object.set(key, std::move(array));
}

// Custom folders and files share one entry form, built from path() and iconData(), so T needs only
// those two accessors. The sorted key order is requested explicitly.
template <typename T> void setEntries(json::JsonValue& object, const QString& key, const std::optional<QList<T>>& list)
{
    if (!list)
        return;
    json::JsonValue array = json::JsonValue::array();
    for (const T& entry : *list)
        array.append(CustomEntryJson::toJson({entry.path(), entry.iconData()}, json::JsonValue::KeyOrder::sorted));
    object.set(key, std::move(array));
}

// Counterpart of setEntries(): T must be constructible from a path and an optional icon, in that
// order.
template <typename T> T readEntry(json::JsonObjectReader& reader)
{
    CustomEntryJson::Entry entry = CustomEntryJson::read(reader);
    return T(std::move(entry.path), std::move(entry.iconData));
}

} // namespace

json::JsonValue ConfigData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
// The row showDockIcon, for example, becomes FieldJson::write(object, "showDockIcon",
// showDockIcon), so renaming a row also renames its key in the document.
#define QUORBI_WRITE_SETTINGS_KEY(name, ...) FieldJson::write(object, QStringLiteral(#name), name);
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_WRITE_SETTINGS_KEY)
#undef QUORBI_WRITE_SETTINGS_KEY

    setList(object, "savedTerminalCommands", savedTerminalCommands);
    setEntries(object, "customFolders", customFolders);
    setEntries(object, "customFiles", customFiles);
    setList(object, "rings", rings);
    setList(object, "shortcuts", shortcuts);
    setList(object, "savedWebsites", savedWebsites);
    setList(object, "menus", menus);
    setList(object, "savedFiles", savedFiles);
    if (exportMetadata)
        object.set("exportMetadata", exportMetadata->toJson());
    // Written as held: nothing here derives the version from the collections above, so whoever
    // fills the document must set it.
    object.setIfPresent("version", version);
    return object;
}

json::JsonResult<QByteArray, json::JsonWriteError> ConfigData::encode() const
{
    return json::JsonWriter::write(toJson(), json::JsonWriter::Format::pretty);
}

ConfigData ConfigData::decode(json::JsonObjectReader& reader)
{
    ConfigData data;
    // In the table's order: the first failing key is the one a broken document reports.
#define QUORBI_READ_SETTINGS_KEY(name, ...) FieldJson::read(reader, QStringLiteral(#name), data.name);
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_READ_SETTINGS_KEY)
#undef QUORBI_READ_SETTINGS_KEY

    data.savedTerminalCommands = reader.optionalObjects("savedTerminalCommands", SavedTerminalCommandData::decode);
    data.customFolders = reader.optionalObjects("customFolders", readEntry<CustomFolderData>);
    data.customFiles = reader.optionalObjects("customFiles", readEntry<CustomFileData>);
    data.rings = reader.optionalObjects("rings", RingData::decode);
    data.shortcuts = reader.optionalObjects("shortcuts", ShortcutData::decode);
    data.savedWebsites = reader.optionalObjects("savedWebsites", SavedWebsiteData::decode);
    data.menus = reader.optionalObjects("menus", MenuData::decode);
    data.savedFiles = reader.optionalObjects("savedFiles", SavedFileData::decode);
    if (std::optional<json::JsonObjectReader> metadata = reader.optionalObject("exportMetadata")) {
        ExportMetadata decoded = ExportMetadata::decode(*metadata);
        // Once the reader has failed, the field stays without a value instead of taking partly
        // filled metadata.
        if (!reader.failed())
            data.exportMetadata = std::move(decoded);
    }
    data.version = reader.optional<QString>("version");
    return data;
}

json::JsonResult<ConfigData, json::JsonDecodeError> ConfigData::fromJson(const QByteArray& json)
{
    // The cast spells out the exact function type, so the decoder is given the decode() that takes
    // a reader.
    return json::JsonDecoder::decodeObject(json,
                                           static_cast<ConfigData (*)(json::JsonObjectReader&)>(&ConfigData::decode));
}

} // namespace quorbi
