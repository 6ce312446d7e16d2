#include "model/AppSettings.h"

#include "model/CurrentSchema.h"

namespace quorbi {

AppSettings::AppSettings()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& AppSettings::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("AppSettings"));
}

std::shared_ptr<AppSettings> AppSettings::create(const Values& values)
{
    auto record = std::make_shared<AppSettings>();
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
    record->setGlobalHotkey(values.globalHotkey);
    record->setGlobalMouseShortcut(values.globalMouseShortcut);
    record->setLaunchAtLogin(values.launchAtLogin);
    record->setWindowSize(values.windowSize);
    record->setTheme(values.theme);
    record->setShowMenuBarIcon(values.showMenuBarIcon);
    record->setShowDockIcon(values.showDockIcon);
    record->setAnimationDuration(values.animationDuration);
    record->setAnimationType(values.animationType);
    record->setCloseOnClickOutside(values.closeOnClickOutside);
    record->setCloseOnEscape(values.closeOnEscape);
    record->setShowBackgroundCircle(values.showBackgroundCircle);
    record->setBackgroundCircleColor(values.backgroundCircleColor);
    record->setShowIconBackground(values.showIconBackground);
    record->setIconBackgroundColor(values.iconBackgroundColor);
    record->setIconBackgroundScale(values.iconBackgroundScale);
    record->setAppLabelDisplayMode(values.appLabelDisplayMode);
    record->setRadialMenuScale(values.radialMenuScale);
    record->setRadialMenuTightness(values.radialMenuTightness);
    record->setRingSpacing(values.ringSpacing);
    record->setAutoCreatedRingSpacing(values.autoCreatedRingSpacing);
    record->setBackgroundCircleScale(values.backgroundCircleScale);
    record->setLaunchPosition(values.launchPosition);
    record->setReverseScrollDirection(values.reverseScrollDirection);
    record->setFocusRingColorMode(values.focusRingColorMode);
    record->setFocusRingCustomColor(values.focusRingCustomColor);
    record->setFocusStyle(values.focusStyle);
    record->setOpenAtLastSelection(values.openAtLastSelection);
    record->setOpenAtActiveApps(values.openAtActiveApps);
    record->setHideCloseButton(values.hideCloseButton);
    record->setCloseButtonScale(values.closeButtonScale);
    record->setCustomFoldersData(values.customFoldersData);
    record->setShowRunningIndicator(values.showRunningIndicator);
    record->setRunningAppsFilterHotkey(values.runningAppsFilterHotkey);
    record->setMenuCycleHotkey(values.menuCycleHotkey);
    record->setAppIconScale(values.appIconScale);
    record->setWebsiteIconScale(values.websiteIconScale);
    record->setFolderIconScale(values.folderIconScale);
    record->setNavigationEnabled(values.navigationEnabled);
    record->setRing1Radius(values.ring1Radius);
    record->setRing1MaxCapacity(values.ring1MaxCapacity);
    record->setRing1StartAngle(values.ring1StartAngle);
    record->setRing1Spacing(values.ring1Spacing);
    record->setRing1IsVisible(values.ring1IsVisible);
    record->setFileIconScale(values.fileIconScale);
    record->setCustomFilesData(values.customFilesData);
    record->setTerminalCommandIconScale(values.terminalCommandIconScale);
    record->setModifierDoubleTapKey(values.modifierDoubleTapKey);
    record->setTrackpadGestureTrigger(values.trackpadGestureTrigger);
    record->setRing1Scale(values.ring1Scale);
    record->setLaunchKeyBadgeScale(values.launchKeyBadgeScale);
    record->setLaunchKeyBadgePosition(values.launchKeyBadgePosition);
    record->setLaunchKeyBadgeColor(values.launchKeyBadgeColor);
    record->setLaunchKeyBadgeHidden(values.launchKeyBadgeHidden);
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

QUuid AppSettings::id() const
{
    return uuid(QStringLiteral("id"));
}

void AppSettings::setId(const QUuid& value)
{
    setValue(QStringLiteral("id"), store::StoreValue(value));
}

QString AppSettings::globalHotkey() const
{
    return text(QStringLiteral("globalHotkey"));
}

void AppSettings::setGlobalHotkey(const QString& value)
{
    setValue(QStringLiteral("globalHotkey"), store::StoreValue(value));
}

QString AppSettings::globalMouseShortcut() const
{
    return text(QStringLiteral("globalMouseShortcut"));
}

void AppSettings::setGlobalMouseShortcut(const QString& value)
{
    setValue(QStringLiteral("globalMouseShortcut"), store::StoreValue(value));
}

bool AppSettings::launchAtLogin() const
{
    return boolValue(QStringLiteral("launchAtLogin"));
}

void AppSettings::setLaunchAtLogin(bool value)
{
    setValue(QStringLiteral("launchAtLogin"), store::StoreValue(value));
}

double AppSettings::windowSize() const
{
    return doubleValue(QStringLiteral("windowSize"));
}

void AppSettings::setWindowSize(double value)
{
    setValue(QStringLiteral("windowSize"), store::StoreValue(value));
}

QString AppSettings::theme() const
{
    return text(QStringLiteral("theme"));
}

void AppSettings::setTheme(const QString& value)
{
    setValue(QStringLiteral("theme"), store::StoreValue(value));
}

bool AppSettings::showMenuBarIcon() const
{
    return boolValue(QStringLiteral("showMenuBarIcon"));
}

void AppSettings::setShowMenuBarIcon(bool value)
{
    setValue(QStringLiteral("showMenuBarIcon"), store::StoreValue(value));
}

bool AppSettings::showDockIcon() const
{
    return boolValue(QStringLiteral("showDockIcon"));
}

void AppSettings::setShowDockIcon(bool value)
{
    setValue(QStringLiteral("showDockIcon"), store::StoreValue(value));
}

double AppSettings::animationDuration() const
{
    return doubleValue(QStringLiteral("animationDuration"));
}

void AppSettings::setAnimationDuration(double value)
{
    setValue(QStringLiteral("animationDuration"), store::StoreValue(value));
}

QString AppSettings::animationType() const
{
    return text(QStringLiteral("animationType"));
}

void AppSettings::setAnimationType(const QString& value)
{
    setValue(QStringLiteral("animationType"), store::StoreValue(value));
}

bool AppSettings::closeOnClickOutside() const
{
    return boolValue(QStringLiteral("closeOnClickOutside"));
}

void AppSettings::setCloseOnClickOutside(bool value)
{
    setValue(QStringLiteral("closeOnClickOutside"), store::StoreValue(value));
}

bool AppSettings::closeOnEscape() const
{
    return boolValue(QStringLiteral("closeOnEscape"));
}

void AppSettings::setCloseOnEscape(bool value)
{
    setValue(QStringLiteral("closeOnEscape"), store::StoreValue(value));
}

bool AppSettings::showBackgroundCircle() const
{
    return boolValue(QStringLiteral("showBackgroundCircle"));
}

void AppSettings::setShowBackgroundCircle(bool value)
{
    setValue(QStringLiteral("showBackgroundCircle"), store::StoreValue(value));
}

QString AppSettings::backgroundCircleColor() const
{
    return text(QStringLiteral("backgroundCircleColor"));
}

void AppSettings::setBackgroundCircleColor(const QString& value)
{
    setValue(QStringLiteral("backgroundCircleColor"), store::StoreValue(value));
}

bool AppSettings::showIconBackground() const
{
    return boolValue(QStringLiteral("showIconBackground"));
}

void AppSettings::setShowIconBackground(bool value)
{
    setValue(QStringLiteral("showIconBackground"), store::StoreValue(value));
}

QString AppSettings::iconBackgroundColor() const
{
    return text(QStringLiteral("iconBackgroundColor"));
}

void AppSettings::setIconBackgroundColor(const QString& value)
{
    setValue(QStringLiteral("iconBackgroundColor"), store::StoreValue(value));
}

double AppSettings::iconBackgroundScale() const
{
    return doubleValue(QStringLiteral("iconBackgroundScale"));
}

void AppSettings::setIconBackgroundScale(double value)
{
    setValue(QStringLiteral("iconBackgroundScale"), store::StoreValue(value));
}

QString AppSettings::appLabelDisplayMode() const
{
    return text(QStringLiteral("appLabelDisplayMode"));
}

void AppSettings::setAppLabelDisplayMode(const QString& value)
{
    setValue(QStringLiteral("appLabelDisplayMode"), store::StoreValue(value));
}

double AppSettings::radialMenuScale() const
{
    return doubleValue(QStringLiteral("radialMenuScale"));
}

void AppSettings::setRadialMenuScale(double value)
{
    setValue(QStringLiteral("radialMenuScale"), store::StoreValue(value));
}

double AppSettings::radialMenuTightness() const
{
    return doubleValue(QStringLiteral("radialMenuTightness"));
}

void AppSettings::setRadialMenuTightness(double value)
{
    setValue(QStringLiteral("radialMenuTightness"), store::StoreValue(value));
}

double AppSettings::ringSpacing() const
{
    return doubleValue(QStringLiteral("ringSpacing"));
}

void AppSettings::setRingSpacing(double value)
{
    setValue(QStringLiteral("ringSpacing"), store::StoreValue(value));
}

std::optional<double> AppSettings::autoCreatedRingSpacing() const
{
    return optionalDouble(QStringLiteral("autoCreatedRingSpacing"));
}

void AppSettings::setAutoCreatedRingSpacing(const std::optional<double>& value)
{
    setOptional(QStringLiteral("autoCreatedRingSpacing"), value);
}

double AppSettings::backgroundCircleScale() const
{
    return doubleValue(QStringLiteral("backgroundCircleScale"));
}

void AppSettings::setBackgroundCircleScale(double value)
{
    setValue(QStringLiteral("backgroundCircleScale"), store::StoreValue(value));
}

QString AppSettings::launchPosition() const
{
    return text(QStringLiteral("launchPosition"));
}

void AppSettings::setLaunchPosition(const QString& value)
{
    setValue(QStringLiteral("launchPosition"), store::StoreValue(value));
}

bool AppSettings::reverseScrollDirection() const
{
    return boolValue(QStringLiteral("reverseScrollDirection"));
}

void AppSettings::setReverseScrollDirection(bool value)
{
    setValue(QStringLiteral("reverseScrollDirection"), store::StoreValue(value));
}

QString AppSettings::focusRingColorMode() const
{
    return text(QStringLiteral("focusRingColorMode"));
}

void AppSettings::setFocusRingColorMode(const QString& value)
{
    setValue(QStringLiteral("focusRingColorMode"), store::StoreValue(value));
}

QString AppSettings::focusRingCustomColor() const
{
    return text(QStringLiteral("focusRingCustomColor"));
}

void AppSettings::setFocusRingCustomColor(const QString& value)
{
    setValue(QStringLiteral("focusRingCustomColor"), store::StoreValue(value));
}

QString AppSettings::focusStyle() const
{
    return text(QStringLiteral("focusStyle"));
}

void AppSettings::setFocusStyle(const QString& value)
{
    setValue(QStringLiteral("focusStyle"), store::StoreValue(value));
}

bool AppSettings::openAtLastSelection() const
{
    return boolValue(QStringLiteral("openAtLastSelection"));
}

void AppSettings::setOpenAtLastSelection(bool value)
{
    setValue(QStringLiteral("openAtLastSelection"), store::StoreValue(value));
}

std::optional<bool> AppSettings::openAtActiveApps() const
{
    return optionalBool(QStringLiteral("openAtActiveApps"));
}

void AppSettings::setOpenAtActiveApps(const std::optional<bool>& value)
{
    setOptional(QStringLiteral("openAtActiveApps"), value);
}

std::optional<bool> AppSettings::hideCloseButton() const
{
    return optionalBool(QStringLiteral("hideCloseButton"));
}

void AppSettings::setHideCloseButton(const std::optional<bool>& value)
{
    setOptional(QStringLiteral("hideCloseButton"), value);
}

std::optional<double> AppSettings::closeButtonScale() const
{
    return optionalDouble(QStringLiteral("closeButtonScale"));
}

void AppSettings::setCloseButtonScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("closeButtonScale"), value);
}

std::optional<QByteArray> AppSettings::customFoldersData() const
{
    return optionalData(QStringLiteral("customFoldersData"));
}

void AppSettings::setCustomFoldersData(const std::optional<QByteArray>& value)
{
    setOptional(QStringLiteral("customFoldersData"), value);
}

std::optional<bool> AppSettings::showRunningIndicator() const
{
    return optionalBool(QStringLiteral("showRunningIndicator"));
}

void AppSettings::setShowRunningIndicator(const std::optional<bool>& value)
{
    setOptional(QStringLiteral("showRunningIndicator"), value);
}

std::optional<QString> AppSettings::runningAppsFilterHotkey() const
{
    return optionalText(QStringLiteral("runningAppsFilterHotkey"));
}

void AppSettings::setRunningAppsFilterHotkey(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("runningAppsFilterHotkey"), value);
}

std::optional<QString> AppSettings::menuCycleHotkey() const
{
    return optionalText(QStringLiteral("menuCycleHotkey"));
}

void AppSettings::setMenuCycleHotkey(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("menuCycleHotkey"), value);
}

std::optional<double> AppSettings::appIconScale() const
{
    return optionalDouble(QStringLiteral("appIconScale"));
}

void AppSettings::setAppIconScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("appIconScale"), value);
}

std::optional<double> AppSettings::websiteIconScale() const
{
    return optionalDouble(QStringLiteral("websiteIconScale"));
}

void AppSettings::setWebsiteIconScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("websiteIconScale"), value);
}

std::optional<double> AppSettings::folderIconScale() const
{
    return optionalDouble(QStringLiteral("folderIconScale"));
}

void AppSettings::setFolderIconScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("folderIconScale"), value);
}

std::optional<bool> AppSettings::navigationEnabled() const
{
    return optionalBool(QStringLiteral("navigationEnabled"));
}

void AppSettings::setNavigationEnabled(const std::optional<bool>& value)
{
    setOptional(QStringLiteral("navigationEnabled"), value);
}

std::optional<double> AppSettings::ring1Radius() const
{
    return optionalDouble(QStringLiteral("ring1Radius"));
}

void AppSettings::setRing1Radius(const std::optional<double>& value)
{
    setOptional(QStringLiteral("ring1Radius"), value);
}

std::optional<std::int64_t> AppSettings::ring1MaxCapacity() const
{
    return optionalInteger(QStringLiteral("ring1MaxCapacity"));
}

void AppSettings::setRing1MaxCapacity(const std::optional<std::int64_t>& value)
{
    setOptional(QStringLiteral("ring1MaxCapacity"), value);
}

std::optional<double> AppSettings::ring1StartAngle() const
{
    return optionalDouble(QStringLiteral("ring1StartAngle"));
}

void AppSettings::setRing1StartAngle(const std::optional<double>& value)
{
    setOptional(QStringLiteral("ring1StartAngle"), value);
}

std::optional<double> AppSettings::ring1Spacing() const
{
    return optionalDouble(QStringLiteral("ring1Spacing"));
}

void AppSettings::setRing1Spacing(const std::optional<double>& value)
{
    setOptional(QStringLiteral("ring1Spacing"), value);
}

std::optional<bool> AppSettings::ring1IsVisible() const
{
    return optionalBool(QStringLiteral("ring1IsVisible"));
}

void AppSettings::setRing1IsVisible(const std::optional<bool>& value)
{
    setOptional(QStringLiteral("ring1IsVisible"), value);
}

std::optional<double> AppSettings::fileIconScale() const
{
    return optionalDouble(QStringLiteral("fileIconScale"));
}

void AppSettings::setFileIconScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("fileIconScale"), value);
}

std::optional<QByteArray> AppSettings::customFilesData() const
{
    return optionalData(QStringLiteral("customFilesData"));
}

void AppSettings::setCustomFilesData(const std::optional<QByteArray>& value)
{
    setOptional(QStringLiteral("customFilesData"), value);
}

std::optional<double> AppSettings::terminalCommandIconScale() const
{
    return optionalDouble(QStringLiteral("terminalCommandIconScale"));
}

void AppSettings::setTerminalCommandIconScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("terminalCommandIconScale"), value);
}

std::optional<QString> AppSettings::modifierDoubleTapKey() const
{
    return optionalText(QStringLiteral("modifierDoubleTapKey"));
}

void AppSettings::setModifierDoubleTapKey(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("modifierDoubleTapKey"), value);
}

std::optional<QString> AppSettings::trackpadGestureTrigger() const
{
    return optionalText(QStringLiteral("trackpadGestureTrigger"));
}

void AppSettings::setTrackpadGestureTrigger(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("trackpadGestureTrigger"), value);
}

std::optional<double> AppSettings::ring1Scale() const
{
    return optionalDouble(QStringLiteral("ring1Scale"));
}

void AppSettings::setRing1Scale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("ring1Scale"), value);
}

std::optional<double> AppSettings::launchKeyBadgeScale() const
{
    return optionalDouble(QStringLiteral("launchKeyBadgeScale"));
}

void AppSettings::setLaunchKeyBadgeScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("launchKeyBadgeScale"), value);
}

std::optional<QString> AppSettings::launchKeyBadgePosition() const
{
    return optionalText(QStringLiteral("launchKeyBadgePosition"));
}

void AppSettings::setLaunchKeyBadgePosition(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("launchKeyBadgePosition"), value);
}

std::optional<QString> AppSettings::launchKeyBadgeColor() const
{
    return optionalText(QStringLiteral("launchKeyBadgeColor"));
}

void AppSettings::setLaunchKeyBadgeColor(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("launchKeyBadgeColor"), value);
}

std::optional<bool> AppSettings::launchKeyBadgeHidden() const
{
    return optionalBool(QStringLiteral("launchKeyBadgeHidden"));
}

void AppSettings::setLaunchKeyBadgeHidden(const std::optional<bool>& value)
{
    setOptional(QStringLiteral("launchKeyBadgeHidden"), value);
}

store::StoreDate AppSettings::createdAt() const
{
    return date(QStringLiteral("createdAt"));
}

void AppSettings::setCreatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("createdAt"), store::StoreValue(value));
}

store::StoreDate AppSettings::updatedAt() const
{
    return date(QStringLiteral("updatedAt"));
}

void AppSettings::setUpdatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("updatedAt"), store::StoreValue(value));
}

AppSettings::Values AppSettings::creationValues()
{
    Values values;
    values.id = QUuid::createUuid();
    values.globalHotkey = QStringLiteral("⌥Space");
    values.globalMouseShortcut = QString();
    values.launchAtLogin = false;
    values.windowSize = 400.0;
    values.theme = QStringLiteral("system");
    values.showMenuBarIcon = true;
    values.showDockIcon = false;
    values.animationDuration = 0.2;
    values.animationType = QStringLiteral("fanOut");
    values.closeOnClickOutside = true;
    values.closeOnEscape = true;
    values.showBackgroundCircle = true;
    values.backgroundCircleColor = QStringLiteral("white");
    values.showIconBackground = true;
    values.iconBackgroundColor = QStringLiteral("white");
    values.iconBackgroundScale = 1.0;
    values.appLabelDisplayMode = QStringLiteral("never");
    values.radialMenuScale = 1.6;
    values.radialMenuTightness = 0.8;
    values.ringSpacing = 1.0;
    values.autoCreatedRingSpacing = 0.7;
    values.backgroundCircleScale = 0.3;
    values.launchPosition = QStringLiteral("atMouse");
    values.reverseScrollDirection = false;
    values.focusRingColorMode = QStringLiteral("system");
    values.focusRingCustomColor = QStringLiteral("white");
    values.focusStyle = QStringLiteral("iconShrink");
    values.openAtLastSelection = false;
    values.openAtActiveApps = false;
    values.hideCloseButton = false;
    values.closeButtonScale = 0.6;
    values.customFoldersData = std::nullopt;
    values.showRunningIndicator = false;
    values.runningAppsFilterHotkey = QStringLiteral("Space");
    values.menuCycleHotkey = QStringLiteral("Z");
    values.appIconScale = 1.0;
    values.websiteIconScale = 1.0;
    values.folderIconScale = 1.0;
    values.navigationEnabled = true;
    values.ring1Radius = std::nullopt;
    values.ring1MaxCapacity = std::nullopt;
    values.ring1StartAngle = std::nullopt;
    values.ring1Spacing = std::nullopt;
    values.ring1IsVisible = std::nullopt;
    values.fileIconScale = 1.0;
    values.customFilesData = std::nullopt;
    values.terminalCommandIconScale = 1.0;
    values.modifierDoubleTapKey = std::nullopt;
    values.trackpadGestureTrigger = QStringLiteral("ThreeFingerDoubleTap");
    values.ring1Scale = std::nullopt;
    values.launchKeyBadgeScale = std::nullopt;
    values.launchKeyBadgePosition = std::nullopt;
    values.launchKeyBadgeColor = std::nullopt;
    values.launchKeyBadgeHidden = std::nullopt;
    return values;
}

std::vector<CustomFolderData> AppSettings::customFolders() const
{
    const std::optional<QByteArray> stored = customFoldersData();
    if (!stored)
        return {};
    return CustomFolderData::decodeList(*stored).value_or(std::vector<CustomFolderData>());
}

void AppSettings::setCustomFolders(const std::vector<CustomFolderData>& folders)
{
    setCustomFoldersData(CustomFolderData::encodeList(folders));
}

std::vector<CustomFileData> AppSettings::customFiles() const
{
    const std::optional<QByteArray> stored = customFilesData();
    if (!stored)
        return {};
    return CustomFileData::decodeList(*stored).value_or(std::vector<CustomFileData>());
}

void AppSettings::setCustomFiles(const std::vector<CustomFileData>& files)
{
    setCustomFilesData(CustomFileData::encodeList(files));
}

} // namespace quorbi
