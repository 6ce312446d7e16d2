#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriteError.h"
#include "shared/config/ExportMetadata.h"
#include "shared/config/MenuData.h"
#include "shared/config/RingData.h"
#include "shared/config/SavedFileData.h"
#include "shared/config/SavedTerminalCommandData.h"
#include "shared/config/SavedWebsiteData.h"
#include "shared/config/SettingsAttributes.h"
#include "shared/config/ShortcutData.h"
#include "shared/custom/CustomFileData.h"
#include "shared/custom/CustomFolderData.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorbi {

// The configuration document: every user option of the settings record, the menus, rings and
// slots, the catalogues, the user's own folders and files, a little metadata and a format
// version, as one JSON object (the content of ~/.quorbirc and of every exported file).
//
// Each field is one key, named exactly like the field. The 21 settings fields that are not
// std::optional are required on reading; every other key may be missing, and a null reads as
// missing. Writing leaves out every optional field without a value (never null); an empty
// collection that has a value is written as []. Values are carried as they are, never
// range-checked. Keys the document does not know are ignored, so older programs read newer
// documents: `savedFiles`, the file catalogue, is one such key.
//
// How a document is built from the store and applied to it: model/ConfigDataBuilder.
struct ConfigData {
    // The 52 settings keys, one field per row of QUORBI_SETTINGS_ATTRIBUTES, named like the
    // attribute: `QString globalHotkey`, `std::optional<bool> showDockIcon`, and so on.
#define QUORBI_CONFIG_SETTINGS_FIELD(name, setter, Type, key, creationValue)                                           \
    SettingsKeyField<Type, SettingsKey::key> name{};
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_CONFIG_SETTINGS_FIELD)
#undef QUORBI_CONFIG_SETTINGS_FIELD

    // Collections.
    std::optional<QList<SavedTerminalCommandData>> savedTerminalCommands;
    std::optional<QList<CustomFolderData>> customFolders;
    std::optional<QList<CustomFileData>> customFiles;
    std::optional<QList<RingData>> rings;
    std::optional<QList<ShortcutData>> shortcuts;
    std::optional<QList<SavedWebsiteData>> savedWebsites;
    std::optional<QList<MenuData>> menus;
    std::optional<QList<SavedFileData>> savedFiles;

    std::optional<ExportMetadata> exportMetadata;
    // "2.0" when the document holds a ring, shortcut, saved web site or menu, else "1.0";
    // a document without one counts as "1.0".
    std::optional<QString> version;

    // The document as a JSON object; JsonWriter sorts its keys.
    json::JsonValue toJson() const;
    // The bytes of the file: pretty-printed UTF-8 with the keys of every object sorted. Fails
    // only for a number that is not finite or a date without a whole-second text.
    json::JsonResult<QByteArray, json::JsonWriteError> encode() const;

    static ConfigData decode(json::JsonObjectReader& reader);
    // Any JSON layout is accepted; the first failure rejects the whole document.
    static json::JsonResult<ConfigData, json::JsonDecodeError> fromJson(const QByteArray& json);
};

} // namespace quorbi
