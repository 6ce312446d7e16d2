#pragma once

#include "model/ModelRecord.h"

#include "shared/custom/CustomFileData.h"
#include "shared/custom/CustomFolderData.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

// The single settings record: triggers, behaviour, appearance, a copy of ring 1's geometry,
// the catalogue tile sizes, the launch-key badge and the user's own folder and file lists.
// The store does not enforce that only one exists; the settings repository does.
class AppSettings : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUuid id;
        QString globalHotkey;
        QString globalMouseShortcut;
        bool launchAtLogin = false;
        double windowSize = 0.0;
        QString theme;
        bool showMenuBarIcon = false;
        bool showDockIcon = false;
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
        double ringSpacing = 0.0;
        std::optional<double> autoCreatedRingSpacing;
        double backgroundCircleScale = 0.0;
        QString launchPosition;
        bool reverseScrollDirection = false;
        QString focusRingColorMode;
        QString focusRingCustomColor;
        QString focusStyle;
        bool openAtLastSelection = false;
        std::optional<bool> openAtActiveApps;
        std::optional<bool> hideCloseButton;
        std::optional<double> closeButtonScale;
        std::optional<QByteArray> customFoldersData;
        std::optional<bool> showRunningIndicator;
        std::optional<QString> runningAppsFilterHotkey;
        std::optional<QString> menuCycleHotkey;
        std::optional<double> appIconScale;
        std::optional<double> websiteIconScale;
        std::optional<double> folderIconScale;
        std::optional<bool> navigationEnabled;
        std::optional<double> ring1Radius;
        std::optional<std::int64_t> ring1MaxCapacity;
        std::optional<double> ring1StartAngle;
        std::optional<double> ring1Spacing;
        std::optional<bool> ring1IsVisible;
        std::optional<double> fileIconScale;
        std::optional<QByteArray> customFilesData;
        std::optional<double> terminalCommandIconScale;
        std::optional<QString> modifierDoubleTapKey;
        std::optional<QString> trackpadGestureTrigger;
        std::optional<double> ring1Scale;
        std::optional<double> launchKeyBadgeScale;
        std::optional<QString> launchKeyBadgePosition;
        std::optional<QString> launchKeyBadgeColor;
        std::optional<bool> launchKeyBadgeHidden;
    };

    // An empty record, as the store makes one before filling it from a row.
    AppSettings();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` and `updatedAt` set to the current time.
    static std::shared_ptr<AppSettings> create(const Values& values);

    // The values of a new settings record: the same wherever one is made (first use of a store,
    // first-run seeding, the fallback when the store cannot be read). `id` is a new random UUID.
    static Values creationValues();

    static const store::EntityDescription& entityDescription();

    QUuid id() const;
    void setId(const QUuid& value);
    QString globalHotkey() const;
    void setGlobalHotkey(const QString& value);
    QString globalMouseShortcut() const;
    void setGlobalMouseShortcut(const QString& value);
    bool launchAtLogin() const;
    void setLaunchAtLogin(bool value);
    double windowSize() const;
    void setWindowSize(double value);
    QString theme() const;
    void setTheme(const QString& value);
    bool showMenuBarIcon() const;
    void setShowMenuBarIcon(bool value);
    bool showDockIcon() const;
    void setShowDockIcon(bool value);
    double animationDuration() const;
    void setAnimationDuration(double value);
    QString animationType() const;
    void setAnimationType(const QString& value);
    bool closeOnClickOutside() const;
    void setCloseOnClickOutside(bool value);
    bool closeOnEscape() const;
    void setCloseOnEscape(bool value);
    bool showBackgroundCircle() const;
    void setShowBackgroundCircle(bool value);
    QString backgroundCircleColor() const;
    void setBackgroundCircleColor(const QString& value);
    bool showIconBackground() const;
    void setShowIconBackground(bool value);
    QString iconBackgroundColor() const;
    void setIconBackgroundColor(const QString& value);
    double iconBackgroundScale() const;
    void setIconBackgroundScale(double value);
    QString appLabelDisplayMode() const;
    void setAppLabelDisplayMode(const QString& value);
    double radialMenuScale() const;
    void setRadialMenuScale(double value);
    double radialMenuTightness() const;
    void setRadialMenuTightness(double value);
    double ringSpacing() const;
    void setRingSpacing(double value);
    std::optional<double> autoCreatedRingSpacing() const;
    void setAutoCreatedRingSpacing(const std::optional<double>& value);
    double backgroundCircleScale() const;
    void setBackgroundCircleScale(double value);
    QString launchPosition() const;
    void setLaunchPosition(const QString& value);
    bool reverseScrollDirection() const;
    void setReverseScrollDirection(bool value);
    QString focusRingColorMode() const;
    void setFocusRingColorMode(const QString& value);
    QString focusRingCustomColor() const;
    void setFocusRingCustomColor(const QString& value);
    QString focusStyle() const;
    void setFocusStyle(const QString& value);
    bool openAtLastSelection() const;
    void setOpenAtLastSelection(bool value);
    std::optional<bool> openAtActiveApps() const;
    void setOpenAtActiveApps(const std::optional<bool>& value);
    std::optional<bool> hideCloseButton() const;
    void setHideCloseButton(const std::optional<bool>& value);
    std::optional<double> closeButtonScale() const;
    void setCloseButtonScale(const std::optional<double>& value);
    std::optional<QByteArray> customFoldersData() const;
    void setCustomFoldersData(const std::optional<QByteArray>& value);
    std::optional<bool> showRunningIndicator() const;
    void setShowRunningIndicator(const std::optional<bool>& value);
    std::optional<QString> runningAppsFilterHotkey() const;
    void setRunningAppsFilterHotkey(const std::optional<QString>& value);
    std::optional<QString> menuCycleHotkey() const;
    void setMenuCycleHotkey(const std::optional<QString>& value);
    std::optional<double> appIconScale() const;
    void setAppIconScale(const std::optional<double>& value);
    std::optional<double> websiteIconScale() const;
    void setWebsiteIconScale(const std::optional<double>& value);
    std::optional<double> folderIconScale() const;
    void setFolderIconScale(const std::optional<double>& value);
    std::optional<bool> navigationEnabled() const;
    void setNavigationEnabled(const std::optional<bool>& value);
    std::optional<double> ring1Radius() const;
    void setRing1Radius(const std::optional<double>& value);
    std::optional<std::int64_t> ring1MaxCapacity() const;
    void setRing1MaxCapacity(const std::optional<std::int64_t>& value);
    std::optional<double> ring1StartAngle() const;
    void setRing1StartAngle(const std::optional<double>& value);
    std::optional<double> ring1Spacing() const;
    void setRing1Spacing(const std::optional<double>& value);
    std::optional<bool> ring1IsVisible() const;
    void setRing1IsVisible(const std::optional<bool>& value);
    std::optional<double> fileIconScale() const;
    void setFileIconScale(const std::optional<double>& value);
    std::optional<QByteArray> customFilesData() const;
    void setCustomFilesData(const std::optional<QByteArray>& value);
    std::optional<double> terminalCommandIconScale() const;
    void setTerminalCommandIconScale(const std::optional<double>& value);
    std::optional<QString> modifierDoubleTapKey() const;
    void setModifierDoubleTapKey(const std::optional<QString>& value);
    std::optional<QString> trackpadGestureTrigger() const;
    void setTrackpadGestureTrigger(const std::optional<QString>& value);
    std::optional<double> ring1Scale() const;
    void setRing1Scale(const std::optional<double>& value);
    std::optional<double> launchKeyBadgeScale() const;
    void setLaunchKeyBadgeScale(const std::optional<double>& value);
    std::optional<QString> launchKeyBadgePosition() const;
    void setLaunchKeyBadgePosition(const std::optional<QString>& value);
    std::optional<QString> launchKeyBadgeColor() const;
    void setLaunchKeyBadgeColor(const std::optional<QString>& value);
    std::optional<bool> launchKeyBadgeHidden() const;
    void setLaunchKeyBadgeHidden(const std::optional<bool>& value);
    store::StoreDate createdAt() const;
    void setCreatedAt(store::StoreDate value);
    store::StoreDate updatedAt() const;
    void setUpdatedAt(store::StoreDate value);

    // The custom folder and file lists over `customFoldersData` and `customFilesData`. No stored
    // value, or bytes that are not a JSON array of entries, read as an empty list (the bytes
    // stay as they are until the list is next written). Writing stores the list in the order
    // given, duplicates included; an empty list is stored as "[]", not as no value.
    std::vector<CustomFolderData> customFolders() const;
    void setCustomFolders(const std::vector<CustomFolderData>& folders);
    std::vector<CustomFileData> customFiles() const;
    void setCustomFiles(const std::vector<CustomFileData>& files);
};

} // namespace quorbi
