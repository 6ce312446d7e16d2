#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

// The content of one slot as the configuration document and the rescue snapshot carry it: the
// stored shortcut's values without its dates. The document carries `iconData` for web-site and
// file shortcuts only; the other kinds get their icons from the machine the document is applied
// on. The snapshot carries every icon.
struct ShortcutData {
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
    std::optional<QString> terminalCommand;
    std::optional<QString> terminalApp;
    std::int64_t ringIndex = 0;
    std::int64_t positionInRing = 0;
    bool isSystemAction = false;
    std::optional<QString> actionType;
    std::optional<QUuid> menuId;

    json::JsonValue toJson() const;
    static ShortcutData decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
