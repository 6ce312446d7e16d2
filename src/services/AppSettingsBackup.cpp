#include "services/AppSettingsBackup.h"

namespace quorbi {

json::JsonValue AppSettingsBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set(QStringLiteral("id"), values.id);
    object.set(QStringLiteral("globalHotkey"), values.globalHotkey);
    object.set(QStringLiteral("globalMouseShortcut"), values.globalMouseShortcut);
    object.set(QStringLiteral("launchAtLogin"), values.launchAtLogin);
    object.set(QStringLiteral("windowSize"), values.windowSize);
    object.set(QStringLiteral("theme"), values.theme);
    object.set(QStringLiteral("showMenuBarIcon"), values.showMenuBarIcon);
    object.set(QStringLiteral("showDockIcon"), values.showDockIcon);
    object.set(QStringLiteral("animationDuration"), values.animationDuration);
    object.set(QStringLiteral("animationType"), values.animationType);
    object.set(QStringLiteral("closeOnClickOutside"), values.closeOnClickOutside);
    object.set(QStringLiteral("closeOnEscape"), values.closeOnEscape);
    object.set(QStringLiteral("showBackgroundCircle"), values.showBackgroundCircle);
    object.set(QStringLiteral("backgroundCircleColor"), values.backgroundCircleColor);
    object.set(QStringLiteral("showIconBackground"), values.showIconBackground);
    object.set(QStringLiteral("iconBackgroundColor"), values.iconBackgroundColor);
    object.set(QStringLiteral("iconBackgroundScale"), values.iconBackgroundScale);
    object.set(QStringLiteral("appLabelDisplayMode"), values.appLabelDisplayMode);
    object.set(QStringLiteral("radialMenuScale"), values.radialMenuScale);
    object.set(QStringLiteral("radialMenuTightness"), values.radialMenuTightness);
    object.set(QStringLiteral("ringSpacing"), values.ringSpacing);
    object.setIfPresent(QStringLiteral("autoCreatedRingSpacing"), values.autoCreatedRingSpacing);
    object.set(QStringLiteral("backgroundCircleScale"), values.backgroundCircleScale);
    object.set(QStringLiteral("launchPosition"), values.launchPosition);
    object.set(QStringLiteral("reverseScrollDirection"), values.reverseScrollDirection);
    object.set(QStringLiteral("focusRingColorMode"), values.focusRingColorMode);
    object.set(QStringLiteral("focusRingCustomColor"), values.focusRingCustomColor);
    object.set(QStringLiteral("focusStyle"), values.focusStyle);
    object.set(QStringLiteral("openAtLastSelection"), values.openAtLastSelection);
    object.setIfPresent(QStringLiteral("openAtActiveApps"), values.openAtActiveApps);
    object.setIfPresent(QStringLiteral("hideCloseButton"), values.hideCloseButton);
    object.setIfPresent(QStringLiteral("closeButtonScale"), values.closeButtonScale);
    object.setIfPresent(QStringLiteral("customFoldersData"), values.customFoldersData);
    object.setIfPresent(QStringLiteral("showRunningIndicator"), values.showRunningIndicator);
    object.setIfPresent(QStringLiteral("runningAppsFilterHotkey"), values.runningAppsFilterHotkey);
    object.setIfPresent(QStringLiteral("menuCycleHotkey"), values.menuCycleHotkey);
    object.setIfPresent(QStringLiteral("appIconScale"), values.appIconScale);
    object.setIfPresent(QStringLiteral("websiteIconScale"), values.websiteIconScale);
    object.setIfPresent(QStringLiteral("folderIconScale"), values.folderIconScale);
    object.setIfPresent(QStringLiteral("fileIconScale"), values.fileIconScale);
    object.setIfPresent(QStringLiteral("customFilesData"), values.customFilesData);
    object.setIfPresent(QStringLiteral("navigationEnabled"), values.navigationEnabled);
    object.setIfPresent(QStringLiteral("ring1Radius"), values.ring1Radius);
    object.setIfPresent(QStringLiteral("ring1MaxCapacity"), values.ring1MaxCapacity);
    object.setIfPresent(QStringLiteral("ring1StartAngle"), values.ring1StartAngle);
    object.setIfPresent(QStringLiteral("ring1Spacing"), values.ring1Spacing);
    object.setIfPresent(QStringLiteral("ring1IsVisible"), values.ring1IsVisible);
    object.setIfPresent(QStringLiteral("terminalCommandIconScale"), values.terminalCommandIconScale);
    object.setIfPresent(QStringLiteral("modifierDoubleTapKey"), values.modifierDoubleTapKey);
    object.setIfPresent(QStringLiteral("trackpadGestureTrigger"), values.trackpadGestureTrigger);
    object.setIfPresent(QStringLiteral("ring1Scale"), values.ring1Scale);
    object.setIfPresent(QStringLiteral("launchKeyBadgeScale"), values.launchKeyBadgeScale);
    object.setIfPresent(QStringLiteral("launchKeyBadgePosition"), values.launchKeyBadgePosition);
    object.setIfPresent(QStringLiteral("launchKeyBadgeColor"), values.launchKeyBadgeColor);
    object.setIfPresent(QStringLiteral("launchKeyBadgeHidden"), values.launchKeyBadgeHidden);
    return object;
}

AppSettingsBackup AppSettingsBackup::decode(json::JsonObjectReader& reader)
{
    AppSettingsBackup backup;
    AppSettings::Values& values = backup.values;
    values.id = reader.required<QUuid>(QStringLiteral("id"));
    values.globalHotkey = reader.required<QString>(QStringLiteral("globalHotkey"));
    values.globalMouseShortcut = reader.required<QString>(QStringLiteral("globalMouseShortcut"));
    values.launchAtLogin = reader.required<bool>(QStringLiteral("launchAtLogin"));
    values.windowSize = reader.required<double>(QStringLiteral("windowSize"));
    values.theme = reader.required<QString>(QStringLiteral("theme"));
    values.showMenuBarIcon = reader.required<bool>(QStringLiteral("showMenuBarIcon"));
    values.showDockIcon = reader.required<bool>(QStringLiteral("showDockIcon"));
    values.animationDuration = reader.required<double>(QStringLiteral("animationDuration"));
    values.animationType = reader.required<QString>(QStringLiteral("animationType"));
    values.closeOnClickOutside = reader.required<bool>(QStringLiteral("closeOnClickOutside"));
    values.closeOnEscape = reader.required<bool>(QStringLiteral("closeOnEscape"));
    values.showBackgroundCircle = reader.required<bool>(QStringLiteral("showBackgroundCircle"));
    values.backgroundCircleColor = reader.required<QString>(QStringLiteral("backgroundCircleColor"));
    values.showIconBackground = reader.required<bool>(QStringLiteral("showIconBackground"));
    values.iconBackgroundColor = reader.required<QString>(QStringLiteral("iconBackgroundColor"));
    values.iconBackgroundScale = reader.required<double>(QStringLiteral("iconBackgroundScale"));
    values.appLabelDisplayMode = reader.required<QString>(QStringLiteral("appLabelDisplayMode"));
    values.radialMenuScale = reader.required<double>(QStringLiteral("radialMenuScale"));
    values.radialMenuTightness = reader.required<double>(QStringLiteral("radialMenuTightness"));
    values.ringSpacing = reader.required<double>(QStringLiteral("ringSpacing"));
    values.autoCreatedRingSpacing = reader.optional<double>(QStringLiteral("autoCreatedRingSpacing"));
    values.backgroundCircleScale = reader.required<double>(QStringLiteral("backgroundCircleScale"));
    values.launchPosition = reader.required<QString>(QStringLiteral("launchPosition"));
    values.reverseScrollDirection = reader.required<bool>(QStringLiteral("reverseScrollDirection"));
    values.focusRingColorMode = reader.required<QString>(QStringLiteral("focusRingColorMode"));
    values.focusRingCustomColor = reader.required<QString>(QStringLiteral("focusRingCustomColor"));
    values.focusStyle = reader.required<QString>(QStringLiteral("focusStyle"));
    values.openAtLastSelection = reader.required<bool>(QStringLiteral("openAtLastSelection"));
    values.openAtActiveApps = reader.optional<bool>(QStringLiteral("openAtActiveApps"));
    values.hideCloseButton = reader.optional<bool>(QStringLiteral("hideCloseButton"));
    values.closeButtonScale = reader.optional<double>(QStringLiteral("closeButtonScale"));
    values.customFoldersData = reader.optional<QByteArray>(QStringLiteral("customFoldersData"));
    values.showRunningIndicator = reader.optional<bool>(QStringLiteral("showRunningIndicator"));
    values.runningAppsFilterHotkey = reader.optional<QString>(QStringLiteral("runningAppsFilterHotkey"));
    values.menuCycleHotkey = reader.optional<QString>(QStringLiteral("menuCycleHotkey"));
    values.appIconScale = reader.optional<double>(QStringLiteral("appIconScale"));
    values.websiteIconScale = reader.optional<double>(QStringLiteral("websiteIconScale"));
    values.folderIconScale = reader.optional<double>(QStringLiteral("folderIconScale"));
    values.fileIconScale = reader.optional<double>(QStringLiteral("fileIconScale"));
    values.customFilesData = reader.optional<QByteArray>(QStringLiteral("customFilesData"));
    values.navigationEnabled = reader.optional<bool>(QStringLiteral("navigationEnabled"));
    values.ring1Radius = reader.optional<double>(QStringLiteral("ring1Radius"));
    values.ring1MaxCapacity = reader.optional<qint64>(QStringLiteral("ring1MaxCapacity"));
    values.ring1StartAngle = reader.optional<double>(QStringLiteral("ring1StartAngle"));
    values.ring1Spacing = reader.optional<double>(QStringLiteral("ring1Spacing"));
    values.ring1IsVisible = reader.optional<bool>(QStringLiteral("ring1IsVisible"));
    values.terminalCommandIconScale = reader.optional<double>(QStringLiteral("terminalCommandIconScale"));
    values.modifierDoubleTapKey = reader.optional<QString>(QStringLiteral("modifierDoubleTapKey"));
    values.trackpadGestureTrigger = reader.optional<QString>(QStringLiteral("trackpadGestureTrigger"));
    values.ring1Scale = reader.optional<double>(QStringLiteral("ring1Scale"));
    values.launchKeyBadgeScale = reader.optional<double>(QStringLiteral("launchKeyBadgeScale"));
    values.launchKeyBadgePosition = reader.optional<QString>(QStringLiteral("launchKeyBadgePosition"));
    values.launchKeyBadgeColor = reader.optional<QString>(QStringLiteral("launchKeyBadgeColor"));
    values.launchKeyBadgeHidden = reader.optional<bool>(QStringLiteral("launchKeyBadgeHidden"));
    return backup;
}

} // namespace quorbi
