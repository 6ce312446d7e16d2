#include "shared/config/ConfigData.h"

#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonWriter.h"
#include "shared/custom/CustomEntryJson.h"

namespace quorbi {

namespace {

template <typename T> void setList(json::JsonValue& object, const QString& key, const std::optional<QList<T>>& list)
{
    if (!list)
        return;
    json::JsonValue array = json::JsonValue::array();
    for (const T& element : *list)
        array.append(element.toJson());
    object.set(key, std::move(array));
}

template <typename T> void setEntries(json::JsonValue& object, const QString& key, const std::optional<QList<T>>& list)
{
    if (!list)
        return;
    json::JsonValue array = json::JsonValue::array();
    for (const T& entry : *list)
        array.append(CustomEntryJson::toJson({entry.path(), entry.iconData()}, json::JsonValue::KeyOrder::sorted));
    object.set(key, std::move(array));
}

template <typename T> T readEntry(json::JsonObjectReader& reader)
{
    CustomEntryJson::Entry entry = CustomEntryJson::read(reader);
    return T(std::move(entry.path), std::move(entry.iconData));
}

} // namespace

json::JsonValue ConfigData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("globalHotkey", globalHotkey);
    object.set("globalMouseShortcut", globalMouseShortcut);
    object.set("launchAtLogin", launchAtLogin);
    object.set("windowSize", windowSize);
    object.set("theme", theme);
    object.set("showMenuBarIcon", showMenuBarIcon);
    object.setIfPresent("showDockIcon", showDockIcon);
    object.set("animationDuration", animationDuration);
    object.set("animationType", animationType);
    object.set("closeOnClickOutside", closeOnClickOutside);
    object.set("closeOnEscape", closeOnEscape);
    object.set("showBackgroundCircle", showBackgroundCircle);
    object.set("backgroundCircleColor", backgroundCircleColor);
    object.set("showIconBackground", showIconBackground);
    object.set("iconBackgroundColor", iconBackgroundColor);
    object.set("iconBackgroundScale", iconBackgroundScale);
    object.set("appLabelDisplayMode", appLabelDisplayMode);
    object.set("radialMenuScale", radialMenuScale);
    object.set("radialMenuTightness", radialMenuTightness);
    object.setIfPresent("ringSpacing", ringSpacing);
    object.setIfPresent("autoCreatedRingSpacing", autoCreatedRingSpacing);
    object.set("backgroundCircleScale", backgroundCircleScale);
    object.set("launchPosition", launchPosition);
    object.set("reverseScrollDirection", reverseScrollDirection);
    object.setIfPresent("focusRingColorMode", focusRingColorMode);
    object.setIfPresent("focusRingCustomColor", focusRingCustomColor);
    object.setIfPresent("focusStyle", focusStyle);
    object.setIfPresent("openAtLastSelection", openAtLastSelection);
    object.setIfPresent("openAtActiveApps", openAtActiveApps);
    object.setIfPresent("hideCloseButton", hideCloseButton);
    object.setIfPresent("closeButtonScale", closeButtonScale);
    object.setIfPresent("showRunningIndicator", showRunningIndicator);
    object.setIfPresent("runningAppsFilterHotkey", runningAppsFilterHotkey);
    object.setIfPresent("menuCycleHotkey", menuCycleHotkey);
    object.setIfPresent("appIconScale", appIconScale);
    object.setIfPresent("websiteIconScale", websiteIconScale);
    object.setIfPresent("folderIconScale", folderIconScale);
    object.setIfPresent("fileIconScale", fileIconScale);
    object.setIfPresent("navigationEnabled", navigationEnabled);
    object.setIfPresent("modifierDoubleTapKey", modifierDoubleTapKey);
    object.setIfPresent("trackpadGestureTrigger", trackpadGestureTrigger);
    object.setIfPresent("ring1Radius", ring1Radius);
    object.setIfPresent("ring1MaxCapacity", ring1MaxCapacity);
    object.setIfPresent("ring1StartAngle", ring1StartAngle);
    object.setIfPresent("ring1Spacing", ring1Spacing);
    object.setIfPresent("ring1IsVisible", ring1IsVisible);
    object.setIfPresent("ring1Scale", ring1Scale);
    object.setIfPresent("launchKeyBadgeScale", launchKeyBadgeScale);
    object.setIfPresent("launchKeyBadgePosition", launchKeyBadgePosition);
    object.setIfPresent("launchKeyBadgeColor", launchKeyBadgeColor);
    object.setIfPresent("launchKeyBadgeHidden", launchKeyBadgeHidden);
    object.setIfPresent("terminalCommandIconScale", terminalCommandIconScale);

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
    data.globalHotkey = reader.required<QString>("globalHotkey");
    data.globalMouseShortcut = reader.required<QString>("globalMouseShortcut");
    data.launchAtLogin = reader.required<bool>("launchAtLogin");
    data.windowSize = reader.required<double>("windowSize");
    data.theme = reader.required<QString>("theme");
    data.showMenuBarIcon = reader.required<bool>("showMenuBarIcon");
    data.showDockIcon = reader.optional<bool>("showDockIcon");
    data.animationDuration = reader.required<double>("animationDuration");
    data.animationType = reader.required<QString>("animationType");
    data.closeOnClickOutside = reader.required<bool>("closeOnClickOutside");
    data.closeOnEscape = reader.required<bool>("closeOnEscape");
    data.showBackgroundCircle = reader.required<bool>("showBackgroundCircle");
    data.backgroundCircleColor = reader.required<QString>("backgroundCircleColor");
    data.showIconBackground = reader.required<bool>("showIconBackground");
    data.iconBackgroundColor = reader.required<QString>("iconBackgroundColor");
    data.iconBackgroundScale = reader.required<double>("iconBackgroundScale");
    data.appLabelDisplayMode = reader.required<QString>("appLabelDisplayMode");
    data.radialMenuScale = reader.required<double>("radialMenuScale");
    data.radialMenuTightness = reader.required<double>("radialMenuTightness");
    data.ringSpacing = reader.optional<double>("ringSpacing");
    data.autoCreatedRingSpacing = reader.optional<double>("autoCreatedRingSpacing");
    data.backgroundCircleScale = reader.required<double>("backgroundCircleScale");
    data.launchPosition = reader.required<QString>("launchPosition");
    data.reverseScrollDirection = reader.required<bool>("reverseScrollDirection");
    data.focusRingColorMode = reader.optional<QString>("focusRingColorMode");
    data.focusRingCustomColor = reader.optional<QString>("focusRingCustomColor");
    data.focusStyle = reader.optional<QString>("focusStyle");
    data.openAtLastSelection = reader.optional<bool>("openAtLastSelection");
    data.openAtActiveApps = reader.optional<bool>("openAtActiveApps");
    data.hideCloseButton = reader.optional<bool>("hideCloseButton");
    data.closeButtonScale = reader.optional<double>("closeButtonScale");
    data.showRunningIndicator = reader.optional<bool>("showRunningIndicator");
    data.runningAppsFilterHotkey = reader.optional<QString>("runningAppsFilterHotkey");
    data.menuCycleHotkey = reader.optional<QString>("menuCycleHotkey");
    data.appIconScale = reader.optional<double>("appIconScale");
    data.websiteIconScale = reader.optional<double>("websiteIconScale");
    data.folderIconScale = reader.optional<double>("folderIconScale");
    data.fileIconScale = reader.optional<double>("fileIconScale");
    data.navigationEnabled = reader.optional<bool>("navigationEnabled");
    data.modifierDoubleTapKey = reader.optional<QString>("modifierDoubleTapKey");
    data.trackpadGestureTrigger = reader.optional<QString>("trackpadGestureTrigger");
    data.ring1Radius = reader.optional<double>("ring1Radius");
    data.ring1MaxCapacity = reader.optional<std::int64_t>("ring1MaxCapacity");
    data.ring1StartAngle = reader.optional<double>("ring1StartAngle");
    data.ring1Spacing = reader.optional<double>("ring1Spacing");
    data.ring1IsVisible = reader.optional<bool>("ring1IsVisible");
    data.ring1Scale = reader.optional<double>("ring1Scale");
    data.launchKeyBadgeScale = reader.optional<double>("launchKeyBadgeScale");
    data.launchKeyBadgePosition = reader.optional<QString>("launchKeyBadgePosition");
    data.launchKeyBadgeColor = reader.optional<QString>("launchKeyBadgeColor");
    data.launchKeyBadgeHidden = reader.optional<bool>("launchKeyBadgeHidden");
    data.terminalCommandIconScale = reader.optional<double>("terminalCommandIconScale");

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
        if (!reader.failed())
            data.exportMetadata = std::move(decoded);
    }
    data.version = reader.optional<QString>("version");
    return data;
}

json::JsonResult<ConfigData, json::JsonDecodeError> ConfigData::fromJson(const QByteArray& json)
{
    return json::JsonDecoder::decodeObject(json,
                                           static_cast<ConfigData (*)(json::JsonObjectReader&)>(&ConfigData::decode));
}

} // namespace quorbi
