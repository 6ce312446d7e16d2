/*
 * Defines a shortcut as plain values, which toJson writes out and the static decode builds anew
 * from a reader. The std::optional members may be missing from the JSON, while the others are
 * required when decoding.
 */
#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One slot's shortcut in a rescue snapshot: all 17 values, without the dates.
struct ShortcutBackup {
    QUuid id;
    QString name;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> appPath;
    std::optional<QString> folderPath;
    std::optional<QString> filePath;
    std::optional<QString> websiteURL;
    std::optional<QString> preferredBrowser;
    std::optional<QByteArray> iconData;
    std::optional<QString> hotkey;
    // The initial values here serve only a record built by hand, since decode overwrites them.
    qint64 ringIndex = 0;
    qint64 positionInRing = 0;
    bool isSystemAction = false;
    std::optional<QString> actionType;
    std::optional<QUuid> menuId;
    std::optional<QString> terminalCommand;
    std::optional<QString> terminalApp;

    json::JsonValue toJson() const;
    static ShortcutBackup decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
