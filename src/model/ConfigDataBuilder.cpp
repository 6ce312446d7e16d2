#include "model/ConfigDataBuilder.h"

#include "model/ExportRecordConversion.h"
#include "shared/BundleInfo.h"

namespace quorbi {

namespace {

template <typename Data, typename Record, typename Convert>
std::optional<QList<Data>> collection(const std::vector<std::shared_ptr<Record>>& records, Convert convert)
{
    if (records.empty())
        return std::nullopt;
    QList<Data> list;
    list.reserve(static_cast<qsizetype>(records.size()));
    for (const std::shared_ptr<Record>& record : records)
        list.append(convert(*record));
    return list;
}

// Icon data of custom entries stays on the machine: the document carries paths only.
template <typename Entry> std::optional<QList<Entry>> pathsOnly(const std::vector<Entry>& entries)
{
    if (entries.empty())
        return std::nullopt;
    QList<Entry> list;
    list.reserve(static_cast<qsizetype>(entries.size()));
    for (const Entry& entry : entries)
        list.append(Entry(entry.path()));
    return list;
}

template <typename Entry>
std::vector<Entry> withWorkspaceIcons(const std::optional<QList<Entry>>& entries, const WorkspaceIconProvider& icons)
{
    std::vector<Entry> result;
    if (!entries)
        return result;
    result.reserve(static_cast<std::size_t>(entries->size()));
    for (const Entry& entry : *entries)
        result.emplace_back(entry.path(), icons.iconDataForPath(entry.path()));
    return result;
}

template <typename T>
void assignIfPresent(AppSettings& settings, void (AppSettings::*setter)(const std::optional<T>&),
                     const std::optional<T>& value)
{
    if (value)
        (settings.*setter)(value);
}

template <typename T>
void assignIfPresent(AppSettings& settings, void (AppSettings::*setter)(T), const std::optional<T>& value)
{
    if (value)
        (settings.*setter)(*value);
}

template <typename T>
void assignIfPresent(AppSettings& settings, void (AppSettings::*setter)(const T&), const std::optional<T>& value)
{
    if (value)
        (settings.*setter)(*value);
}

} // namespace

ConfigData ConfigDataBuilder::build(const AppSettings& settings, const std::vector<std::shared_ptr<Ring>>& rings,
                                    const std::vector<std::shared_ptr<Shortcut>>& shortcuts,
                                    const std::vector<std::shared_ptr<SavedWebsite>>& savedWebsites,
                                    const std::vector<std::shared_ptr<Menu>>& menus,
                                    const std::vector<std::shared_ptr<SavedTerminalCommand>>& savedTerminalCommands,
                                    const std::vector<std::shared_ptr<SavedFile>>& savedFiles,
                                    const QString& exportSource, const QDateTime& now)
{
    ConfigData config;
    config.globalHotkey = settings.globalHotkey();
    config.globalMouseShortcut = settings.globalMouseShortcut();
    config.launchAtLogin = settings.launchAtLogin();
    config.windowSize = settings.windowSize();
    config.theme = settings.theme();
    config.showMenuBarIcon = settings.showMenuBarIcon();
    config.showDockIcon = settings.showDockIcon();
    config.animationDuration = settings.animationDuration();
    config.animationType = settings.animationType();
    config.closeOnClickOutside = settings.closeOnClickOutside();
    config.closeOnEscape = settings.closeOnEscape();
    config.showBackgroundCircle = settings.showBackgroundCircle();
    config.backgroundCircleColor = settings.backgroundCircleColor();
    config.showIconBackground = settings.showIconBackground();
    config.iconBackgroundColor = settings.iconBackgroundColor();
    config.iconBackgroundScale = settings.iconBackgroundScale();
    config.appLabelDisplayMode = settings.appLabelDisplayMode();
    config.radialMenuScale = settings.radialMenuScale();
    config.radialMenuTightness = settings.radialMenuTightness();
    config.ringSpacing = settings.ringSpacing();
    config.autoCreatedRingSpacing = settings.autoCreatedRingSpacing();
    config.backgroundCircleScale = settings.backgroundCircleScale();
    config.launchPosition = settings.launchPosition();
    config.reverseScrollDirection = settings.reverseScrollDirection();
    config.focusRingColorMode = settings.focusRingColorMode();
    config.focusRingCustomColor = settings.focusRingCustomColor();
    config.focusStyle = settings.focusStyle();
    config.openAtLastSelection = settings.openAtLastSelection();
    config.openAtActiveApps = settings.openAtActiveApps();
    config.hideCloseButton = settings.hideCloseButton();
    config.closeButtonScale = settings.closeButtonScale();
    config.showRunningIndicator = settings.showRunningIndicator();
    config.runningAppsFilterHotkey = settings.runningAppsFilterHotkey();
    config.menuCycleHotkey = settings.menuCycleHotkey();
    config.appIconScale = settings.appIconScale();
    config.websiteIconScale = settings.websiteIconScale();
    config.folderIconScale = settings.folderIconScale();
    config.fileIconScale = settings.fileIconScale();
    config.navigationEnabled = settings.navigationEnabled();
    config.modifierDoubleTapKey = settings.modifierDoubleTapKey();
    config.trackpadGestureTrigger = settings.trackpadGestureTrigger();
    config.ring1Radius = settings.ring1Radius();
    config.ring1MaxCapacity = settings.ring1MaxCapacity();
    config.ring1StartAngle = settings.ring1StartAngle();
    config.ring1Spacing = settings.ring1Spacing();
    config.ring1IsVisible = settings.ring1IsVisible();
    config.ring1Scale = settings.ring1Scale();
    config.launchKeyBadgeScale = settings.launchKeyBadgeScale();
    config.launchKeyBadgePosition = settings.launchKeyBadgePosition();
    config.launchKeyBadgeColor = settings.launchKeyBadgeColor();
    config.launchKeyBadgeHidden = settings.launchKeyBadgeHidden();
    config.terminalCommandIconScale = settings.terminalCommandIconScale();

    config.customFolders = pathsOnly(settings.customFolders());
    config.customFiles = pathsOnly(settings.customFiles());

    config.rings = collection<RingData>(rings, ExportRecordConversion::fromRing);
    config.shortcuts = collection<ShortcutData>(shortcuts, ExportRecordConversion::fromShortcut);
    config.savedWebsites = collection<SavedWebsiteData>(savedWebsites, ExportRecordConversion::fromSavedWebsite);
    config.menus = collection<MenuData>(menus, ExportRecordConversion::fromMenu);
    config.savedTerminalCommands =
        collection<SavedTerminalCommandData>(savedTerminalCommands, ExportRecordConversion::fromSavedTerminalCommand);
    config.savedFiles = collection<SavedFileData>(savedFiles, ExportRecordConversion::fromSavedFile);

    config.exportMetadata =
        ExportMetadata::make(now, BundleInfo::shortVersion(), BundleInfo::buildNumber(), exportSource);
    const bool hasMenuContent = !rings.empty() || !shortcuts.empty() || !savedWebsites.empty() || !menus.empty();
    config.version = hasMenuContent ? QStringLiteral("2.0") : QStringLiteral("1.0");
    return config;
}

void ConfigDataBuilder::apply(const ConfigData& config, AppSettings& settings, const WorkspaceIconProvider& icons)
{
    settings.setGlobalHotkey(config.globalHotkey);
    settings.setGlobalMouseShortcut(config.globalMouseShortcut);
    settings.setLaunchAtLogin(config.launchAtLogin);
    settings.setWindowSize(config.windowSize);
    settings.setTheme(config.theme);
    settings.setShowMenuBarIcon(config.showMenuBarIcon);
    settings.setAnimationDuration(config.animationDuration);
    settings.setAnimationType(config.animationType);
    settings.setCloseOnClickOutside(config.closeOnClickOutside);
    settings.setCloseOnEscape(config.closeOnEscape);
    settings.setShowBackgroundCircle(config.showBackgroundCircle);
    settings.setBackgroundCircleColor(config.backgroundCircleColor);
    settings.setShowIconBackground(config.showIconBackground);
    settings.setIconBackgroundColor(config.iconBackgroundColor);
    settings.setIconBackgroundScale(config.iconBackgroundScale);
    settings.setAppLabelDisplayMode(config.appLabelDisplayMode);
    settings.setRadialMenuScale(config.radialMenuScale);
    settings.setRadialMenuTightness(config.radialMenuTightness);
    settings.setBackgroundCircleScale(config.backgroundCircleScale);
    settings.setLaunchPosition(config.launchPosition);
    settings.setReverseScrollDirection(config.reverseScrollDirection);

    assignIfPresent(settings, &AppSettings::setShowDockIcon, config.showDockIcon);
    assignIfPresent(settings, &AppSettings::setRingSpacing, config.ringSpacing);
    assignIfPresent(settings, &AppSettings::setAutoCreatedRingSpacing, config.autoCreatedRingSpacing);
    assignIfPresent(settings, &AppSettings::setFocusRingColorMode, config.focusRingColorMode);
    assignIfPresent(settings, &AppSettings::setFocusRingCustomColor, config.focusRingCustomColor);
    assignIfPresent(settings, &AppSettings::setFocusStyle, config.focusStyle);
    assignIfPresent(settings, &AppSettings::setOpenAtLastSelection, config.openAtLastSelection);
    assignIfPresent(settings, &AppSettings::setOpenAtActiveApps, config.openAtActiveApps);
    assignIfPresent(settings, &AppSettings::setHideCloseButton, config.hideCloseButton);
    assignIfPresent(settings, &AppSettings::setCloseButtonScale, config.closeButtonScale);
    assignIfPresent(settings, &AppSettings::setShowRunningIndicator, config.showRunningIndicator);
    assignIfPresent(settings, &AppSettings::setRunningAppsFilterHotkey, config.runningAppsFilterHotkey);
    assignIfPresent(settings, &AppSettings::setMenuCycleHotkey, config.menuCycleHotkey);
    assignIfPresent(settings, &AppSettings::setAppIconScale, config.appIconScale);
    assignIfPresent(settings, &AppSettings::setWebsiteIconScale, config.websiteIconScale);
    assignIfPresent(settings, &AppSettings::setFolderIconScale, config.folderIconScale);
    assignIfPresent(settings, &AppSettings::setFileIconScale, config.fileIconScale);
    assignIfPresent(settings, &AppSettings::setNavigationEnabled, config.navigationEnabled);
    assignIfPresent(settings, &AppSettings::setModifierDoubleTapKey, config.modifierDoubleTapKey);
    assignIfPresent(settings, &AppSettings::setTrackpadGestureTrigger, config.trackpadGestureTrigger);
    assignIfPresent(settings, &AppSettings::setRing1Radius, config.ring1Radius);
    assignIfPresent(settings, &AppSettings::setRing1MaxCapacity, config.ring1MaxCapacity);
    assignIfPresent(settings, &AppSettings::setRing1StartAngle, config.ring1StartAngle);
    assignIfPresent(settings, &AppSettings::setRing1Spacing, config.ring1Spacing);
    assignIfPresent(settings, &AppSettings::setRing1IsVisible, config.ring1IsVisible);
    assignIfPresent(settings, &AppSettings::setRing1Scale, config.ring1Scale);
    assignIfPresent(settings, &AppSettings::setLaunchKeyBadgeScale, config.launchKeyBadgeScale);
    assignIfPresent(settings, &AppSettings::setLaunchKeyBadgePosition, config.launchKeyBadgePosition);
    assignIfPresent(settings, &AppSettings::setLaunchKeyBadgeColor, config.launchKeyBadgeColor);
    assignIfPresent(settings, &AppSettings::setLaunchKeyBadgeHidden, config.launchKeyBadgeHidden);
    assignIfPresent(settings, &AppSettings::setTerminalCommandIconScale, config.terminalCommandIconScale);

    settings.setCustomFolders(withWorkspaceIcons(config.customFolders, icons));
    settings.setCustomFiles(withWorkspaceIcons(config.customFiles, icons));
    settings.setUpdatedAt(store::StoreDate::now());
}

} // namespace quorbi
