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
    // The 52 settings keys.
    QString globalHotkey;
    QString globalMouseShortcut;
    bool launchAtLogin = false;
    double windowSize = 0.0;
    QString theme;
    bool showMenuBarIcon = false;
    std::optional<bool> showDockIcon;
    double animationDuration = 0.0;
    QString animationType;
    bool closeOnClickOutside = false;
    bool closeOnEscape = false;
    bool showBackgroundCircle = false;
    QString backgroundCircleColor;
    bool showIconBackground = false;
    QString iconBackgroundColor;
    double iconBackgroundScale = 0.0;
    QString appLabelDisplayMode;
    double radialMenuScale = 0.0;
    double radialMenuTightness = 0.0;
    std::optional<double> ringSpacing;
    std::optional<double> autoCreatedRingSpacing;
    double backgroundCircleScale = 0.0;
    QString launchPosition;
    bool reverseScrollDirection = false;
    std::optional<QString> focusRingColorMode;
    std::optional<QString> focusRingCustomColor;
    std::optional<QString> focusStyle;
    std::optional<bool> openAtLastSelection;
    std::optional<bool> openAtActiveApps;
    std::optional<bool> hideCloseButton;
    std::optional<double> closeButtonScale;
    std::optional<bool> showRunningIndicator;
    std::optional<QString> runningAppsFilterHotkey;
    std::optional<QString> menuCycleHotkey;
    std::optional<double> appIconScale;
    std::optional<double> websiteIconScale;
    std::optional<double> folderIconScale;
    std::optional<double> fileIconScale;
    std::optional<bool> navigationEnabled;
    std::optional<QString> modifierDoubleTapKey;
    std::optional<QString> trackpadGestureTrigger;
    std::optional<double> ring1Radius;
    std::optional<std::int64_t> ring1MaxCapacity;
    std::optional<double> ring1StartAngle;
    std::optional<double> ring1Spacing;
    std::optional<bool> ring1IsVisible;
    std::optional<double> ring1Scale;
    std::optional<double> launchKeyBadgeScale;
    std::optional<QString> launchKeyBadgePosition;
    std::optional<QString> launchKeyBadgeColor;
    std::optional<bool> launchKeyBadgeHidden;
    std::optional<double> terminalCommandIconScale;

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
