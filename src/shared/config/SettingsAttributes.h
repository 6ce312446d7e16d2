#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace quorbi {

// The settings attributes that the settings record (model/AppSettings) and the configuration
// document (ConfigData) both carry, listed once so that the two cannot drift apart. The list lives
// in shared, where both can see it (shared may not include model); the record's identifier, its
// two stored custom lists and its dates are not in the document and are written out in
// AppSettings itself.
//
// One row per attribute, in the document's key order (the order in which a document is read, so
// the first failing key of a broken document is the one reported; the store's own declaration
// order is SchemaLineage's):
//
//   X(name, setter, Type, key, creationValue)
//
//   name, setter   the attribute and JSON key name, and the record's setter
//   Type           the record's type: std::optional<…> for an attribute that may hold no value
//   key            `required` or `optional`, how the document carries it (see SettingsKey)
//   creationValue  what a new settings record holds (AppSettings::creationValues)
//
// Each user (the record's Values and accessors, the document's fields, its encoder and decoder,
// ConfigDataBuilder) defines an X that picks the columns it needs. Adding a settings attribute
// means a row here, its entry in SchemaLineage, and SettingsDefaults if a reset should restore it.
//
// clang-format off
#define QUORBI_SETTINGS_ATTRIBUTES(X) \
    X(globalHotkey, setGlobalHotkey, QString, required, "⌥Space") \
    X(globalMouseShortcut, setGlobalMouseShortcut, QString, required, QString()) \
    X(launchAtLogin, setLaunchAtLogin, bool, required, false) \
    X(windowSize, setWindowSize, double, required, 400.0) \
    X(theme, setTheme, QString, required, "system") \
    X(showMenuBarIcon, setShowMenuBarIcon, bool, required, true) \
    X(showDockIcon, setShowDockIcon, bool, optional, false) \
    X(animationDuration, setAnimationDuration, double, required, 0.2) \
    X(animationType, setAnimationType, QString, required, "fanOut") \
    X(closeOnClickOutside, setCloseOnClickOutside, bool, required, true) \
    X(closeOnEscape, setCloseOnEscape, bool, required, true) \
    X(showBackgroundCircle, setShowBackgroundCircle, bool, required, true) \
    X(backgroundCircleColor, setBackgroundCircleColor, QString, required, "white") \
    X(showIconBackground, setShowIconBackground, bool, required, true) \
    X(iconBackgroundColor, setIconBackgroundColor, QString, required, "white") \
    X(iconBackgroundScale, setIconBackgroundScale, double, required, 1.0) \
    X(appLabelDisplayMode, setAppLabelDisplayMode, QString, required, "never") \
    X(radialMenuScale, setRadialMenuScale, double, required, 1.6) \
    X(radialMenuTightness, setRadialMenuTightness, double, required, 0.8) \
    X(ringSpacing, setRingSpacing, double, optional, 1.0) \
    X(autoCreatedRingSpacing, setAutoCreatedRingSpacing, std::optional<double>, optional, 0.7) \
    X(backgroundCircleScale, setBackgroundCircleScale, double, required, 0.3) \
    X(launchPosition, setLaunchPosition, QString, required, "atMouse") \
    X(reverseScrollDirection, setReverseScrollDirection, bool, required, false) \
    X(focusRingColorMode, setFocusRingColorMode, QString, optional, "system") \
    X(focusRingCustomColor, setFocusRingCustomColor, QString, optional, "white") \
    X(focusStyle, setFocusStyle, QString, optional, "iconShrink") \
    X(openAtLastSelection, setOpenAtLastSelection, bool, optional, false) \
    X(openAtActiveApps, setOpenAtActiveApps, std::optional<bool>, optional, false) \
    X(hideCloseButton, setHideCloseButton, std::optional<bool>, optional, false) \
    X(closeButtonScale, setCloseButtonScale, std::optional<double>, optional, 0.6) \
    X(showRunningIndicator, setShowRunningIndicator, std::optional<bool>, optional, false) \
    X(runningAppsFilterHotkey, setRunningAppsFilterHotkey, std::optional<QString>, optional, "Space") \
    X(menuCycleHotkey, setMenuCycleHotkey, std::optional<QString>, optional, "Z") \
    X(appIconScale, setAppIconScale, std::optional<double>, optional, 1.0) \
    X(websiteIconScale, setWebsiteIconScale, std::optional<double>, optional, 1.0) \
    X(folderIconScale, setFolderIconScale, std::optional<double>, optional, 1.0) \
    X(fileIconScale, setFileIconScale, std::optional<double>, optional, 1.0) \
    X(navigationEnabled, setNavigationEnabled, std::optional<bool>, optional, true) \
    X(modifierDoubleTapKey, setModifierDoubleTapKey, std::optional<QString>, optional, std::nullopt) \
    X(trackpadGestureTrigger, setTrackpadGestureTrigger, std::optional<QString>, optional, "ThreeFingerDoubleTap") \
    X(ring1Radius, setRing1Radius, std::optional<double>, optional, std::nullopt) \
    X(ring1MaxCapacity, setRing1MaxCapacity, std::optional<std::int64_t>, optional, std::nullopt) \
    X(ring1StartAngle, setRing1StartAngle, std::optional<double>, optional, std::nullopt) \
    X(ring1Spacing, setRing1Spacing, std::optional<double>, optional, std::nullopt) \
    X(ring1IsVisible, setRing1IsVisible, std::optional<bool>, optional, std::nullopt) \
    X(ring1Scale, setRing1Scale, std::optional<double>, optional, std::nullopt) \
    X(launchKeyBadgeScale, setLaunchKeyBadgeScale, std::optional<double>, optional, std::nullopt) \
    X(launchKeyBadgePosition, setLaunchKeyBadgePosition, std::optional<QString>, optional, std::nullopt) \
    X(launchKeyBadgeColor, setLaunchKeyBadgeColor, std::optional<QString>, optional, std::nullopt) \
    X(launchKeyBadgeHidden, setLaunchKeyBadgeHidden, std::optional<bool>, optional, std::nullopt) \
    X(terminalCommandIconScale, setTerminalCommandIconScale, std::optional<double>, optional, 1.0)
// clang-format on

// How the document carries a settings attribute. A required key must be present to read the
// document and holds the attribute's own type. An optional key may be missing and is
// std::optional of the attribute's value type; an attribute that always has a value in the store
// may still be an optional key (six are).
enum class SettingsKey { required, optional };

namespace detail {

template <typename T> struct SettingsValueType {
    using type = T;
    static constexpr bool isOptional = false;
};
template <typename T> struct SettingsValueType<std::optional<T>> {
    using type = T;
    static constexpr bool isOptional = true;
};

template <typename Type, SettingsKey key> struct SettingsKeyFieldOf {
    using type = std::optional<typename SettingsValueType<Type>::type>;
};
template <typename Type> struct SettingsKeyFieldOf<Type, SettingsKey::required> {
    static_assert(!SettingsValueType<Type>::isOptional, "a required key needs an attribute that always has a value");
    using type = Type;
};

} // namespace detail

// The type of a settings key's field in ConfigData, from the attribute's Type and key columns.
template <typename Type, SettingsKey key> using SettingsKeyField = typename detail::SettingsKeyFieldOf<Type, key>::type;

} // namespace quorbi
