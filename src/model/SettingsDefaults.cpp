/*
 * Turns the one set of creation values into either a fresh settings record or a reset of an
 * existing one. Both paths ask AppSettings for the values, so a changed default takes effect in
 * both without an edit here. Neither saves anything: inserting the record or saving the changed
 * one is left to the caller.
 */
#include "model/SettingsDefaults.h"

namespace quorbi {

std::shared_ptr<AppSettings> SettingsDefaults::makeRecord()
{
    return AppSettings::create(AppSettings::creationValues());
}

void SettingsDefaults::applyResetValues(AppSettings& settings)
{
    // One full set of values is built up front and used only as a source; the attributes of it
    // that have no line below are ignored.
    const AppSettings::Values defaults = AppSettings::creationValues();
    // An attribute is reset only if it has a line here. A new user-facing option therefore needs
    // its own line, or a reset leaves it at the user's value.
    settings.setGlobalHotkey(defaults.globalHotkey);
    settings.setGlobalMouseShortcut(defaults.globalMouseShortcut);
    settings.setRunningAppsFilterHotkey(defaults.runningAppsFilterHotkey);
    settings.setMenuCycleHotkey(defaults.menuCycleHotkey);
    settings.setLaunchAtLogin(defaults.launchAtLogin);
    settings.setShowMenuBarIcon(defaults.showMenuBarIcon);
    settings.setShowDockIcon(defaults.showDockIcon);
    settings.setLaunchPosition(defaults.launchPosition);
    settings.setReverseScrollDirection(defaults.reverseScrollDirection);
    settings.setOpenAtLastSelection(defaults.openAtLastSelection);
    settings.setOpenAtActiveApps(defaults.openAtActiveApps);
    settings.setNavigationEnabled(defaults.navigationEnabled);
    settings.setRadialMenuScale(defaults.radialMenuScale);
    settings.setRadialMenuTightness(defaults.radialMenuTightness);
    // The two ring spacings are separate attributes, each with its own default; resetting one does
    // not reset the other.
    settings.setRingSpacing(defaults.ringSpacing);
    settings.setAutoCreatedRingSpacing(defaults.autoCreatedRingSpacing);
    settings.setAnimationType(defaults.animationType);
    settings.setShowBackgroundCircle(defaults.showBackgroundCircle);
    settings.setBackgroundCircleColor(defaults.backgroundCircleColor);
    settings.setBackgroundCircleScale(defaults.backgroundCircleScale);
    settings.setShowIconBackground(defaults.showIconBackground);
    settings.setIconBackgroundColor(defaults.iconBackgroundColor);
    settings.setIconBackgroundScale(defaults.iconBackgroundScale);
    settings.setAppIconScale(defaults.appIconScale);
    settings.setWebsiteIconScale(defaults.websiteIconScale);
    settings.setFolderIconScale(defaults.folderIconScale);
    settings.setFocusStyle(defaults.focusStyle);
    settings.setFocusRingColorMode(defaults.focusRingColorMode);
    settings.setFocusRingCustomColor(defaults.focusRingCustomColor);
    settings.setAppLabelDisplayMode(defaults.appLabelDisplayMode);
    settings.setHideCloseButton(defaults.hideCloseButton);
    settings.setCloseButtonScale(defaults.closeButtonScale);
    settings.setShowRunningIndicator(defaults.showRunningIndicator);
}

} // namespace quorbi
