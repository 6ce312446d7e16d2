#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriteError.h"
#include "services/AppSettingsBackup.h"
#include "services/DatedBackup.h"
#include "shared/config/MenuData.h"
#include "shared/config/RingData.h"
#include "shared/config/SavedFileData.h"
#include "shared/config/SavedTerminalCommandData.h"
#include "shared/config/SavedWebsiteData.h"
#include "shared/config/ShortcutData.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorbi {

// The rescue snapshot of a store: one JSON document with everything a fresh store needs to
// be refilled. `version`, `timestamp`, `rings`, `shortcuts` and `websites` are required on
// reading, but neither the version nor the time is looked at. `settings`, `menus`, `files` and
// `terminalCommands` may be missing; the writer always writes `menus`, and writes `files` and
// `terminalCommands` only when they hold something, so the snapshot of a store without them
// reads exactly as before. Unknown keys are ignored; one record that does not decode rejects
// the whole document. Rings and shortcuts are the configuration document's own records, every
// icon kept; menus and catalogue entries are too, with the date each was made beside them.
struct BackupData {
    static inline const QString currentVersion = QStringLiteral("3.0.0");

    QString version;
    QDateTime timestamp;
    std::optional<AppSettingsBackup> settings;
    QList<RingData> rings;
    QList<ShortcutData> shortcuts;
    QList<DatedBackup<SavedWebsiteData>> websites;
    std::optional<QList<DatedBackup<MenuData>>> menus;
    std::optional<QList<DatedBackup<SavedFileData>>> files;
    std::optional<QList<DatedBackup<SavedTerminalCommandData>>> terminalCommands;

    json::JsonValue toJson() const;
    // Pretty-printed UTF-8 with the keys of every object sorted. Fails as a whole for a number
    // that is not finite or a date without a whole-second text.
    json::JsonResult<QByteArray, json::JsonWriteError> encode() const;

    static BackupData decode(json::JsonObjectReader& reader);
    static json::JsonResult<BackupData, json::JsonDecodeError> fromJson(const QByteArray& json);
};

} // namespace quorbi
