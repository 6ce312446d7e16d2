#pragma once

#include "shared/ClearColor.h"
#include "shared/OptionEnumerations.h"
#include "shared/text/ColorText.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quorbi {

// How the settings model turns a stored attribute into the value it shows (Load…) and that
// value back into the attribute (Save…). Each setting of the table below names one of each.
namespace settingsrule {

// The stored value as it is.
struct LoadCopy {
    template <typename T> T operator()(const T& stored) const { return stored; }
};
// An attribute that may hold no value: the stored value, else the fallback.
template <typename T> struct LoadOr {
    T fallback;
    T operator()(const std::optional<T>& stored) const { return stored.value_or(fallback); }
};
// A colour text; anything unreadable shows white.
struct LoadColor {
    QColor operator()(const QString& stored) const { return colorFromString(stored); }
};
// "always" (the old name) and "onHover" show labels on hover; anything else never.
struct LoadLabelMode {
    LabelDisplayMode operator()(const QString& stored) const
    {
        return stored == QLatin1String("always") || stored == QLatin1String("onHover") ? LabelDisplayMode::onHover
                                                                                       : LabelDisplayMode::never;
    }
};
// The case of that name, else the fallback.
template <typename E> struct LoadEnum {
    E fallback;
    E operator()(const QString& stored) const { return fromRawValue<E>(stored).value_or(fallback); }
};
// No value shows the badge at the bottom centre; a text naming no case at the bottom left.
struct LoadBadgePosition {
    LaunchKeyBadgePosition operator()(const std::optional<QString>& stored) const
    {
        if (!stored)
            return LaunchKeyBadgePosition::bottomCenter;
        return fromRawValue<LaunchKeyBadgePosition>(*stored).value_or(LaunchKeyBadgePosition::bottomLeading);
    }
};
// No value or an empty text is the clear colour (the badge's own colour); else a colour text.
struct LoadBadgeColor {
    QColor operator()(const std::optional<QString>& stored) const
    {
        if (!stored || stored->isEmpty())
            return QColor(Qt::transparent);
        return colorFromString(*stored);
    }
};

// The value itself (an attribute that may hold no value then always holds one).
struct SaveCopy {
    template <typename T> T operator()(const T& value) const { return value; }
};
// An empty text is stored as no value.
struct SaveEmptyAbsent {
    std::optional<QString> operator()(const QString& value) const
    {
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
};
// An option by its case name.
struct SaveRaw {
    template <typename E> QString operator()(E value) const { return rawValue(value); }
};
// "#RRGGBB", opacity dropped.
struct SaveHex {
    QString operator()(const QColor& value) const { return hexStringFromColor(value); }
};
// No value when the colour has no RGB form or is clear (the badge then keeps its own colour).
struct SaveBadgeColor {
    std::optional<QString> operator()(const QColor& value) const
    {
        if (!value.isValid() || isClearColor(value))
            return std::nullopt;
        return hexStringFromColor(value);
    }
};

} // namespace settingsrule

// The 35 settings the settings model mirrors, one row each, in the order it loads and saves them:
//
//   X(name, setter, Type, initial, load, save, watched)
//
//   name, setter  the model's property and setter; the settings attribute of the same name
//   Type          what the model shows (colours as QColor, options as their enumerations)
//   initial       the value before the first load
//   load, save    the rules above
//   watched       whether a change starts the automatic save
//
// The model's members, its load, its save, its automatic-save watch list and the table's tests
// are all made from this list.
// clang-format off
#define QUORBI_SETTINGS_VIEW_MODEL_TABLE(X) \
    X(globalHotkey, setGlobalHotkey, QString, QStringLiteral("⌥Space"), settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(globalMouseShortcut, setGlobalMouseShortcut, QString, QString(), settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(launchAtLogin, setLaunchAtLogin, bool, false, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(showMenuBarIcon, setShowMenuBarIcon, bool, true, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(showDockIcon, setShowDockIcon, bool, false, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(showBackgroundCircle, setShowBackgroundCircle, bool, true, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(backgroundCircleColor, setBackgroundCircleColor, QColor, QColor(Qt::white), settingsrule::LoadColor{}, settingsrule::SaveHex{}, true) \
    X(showIconBackground, setShowIconBackground, bool, true, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(iconBackgroundColor, setIconBackgroundColor, QColor, QColor(Qt::white), settingsrule::LoadColor{}, settingsrule::SaveHex{}, true) \
    X(iconBackgroundScale, setIconBackgroundScale, double, 1.0, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(appLabelDisplayMode, setAppLabelDisplayMode, LabelDisplayMode, LabelDisplayMode::never, settingsrule::LoadLabelMode{}, settingsrule::SaveRaw{}, true) \
    X(animationType, setAnimationType, AnimationType, AnimationType::fanOut, settingsrule::LoadEnum<AnimationType>{AnimationType::fanOut}, settingsrule::SaveRaw{}, true) \
    X(radialMenuScale, setRadialMenuScale, double, 1.6, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(radialMenuTightness, setRadialMenuTightness, double, 0.8, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(ringSpacing, setRingSpacing, double, 1.0, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(autoCreatedRingSpacing, setAutoCreatedRingSpacing, double, 0.7, settingsrule::LoadOr<double>{0.7}, settingsrule::SaveCopy{}, false) \
    X(backgroundCircleScale, setBackgroundCircleScale, double, 0.3, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(launchPosition, setLaunchPosition, LaunchPosition, LaunchPosition::atMouse, settingsrule::LoadEnum<LaunchPosition>{LaunchPosition::atMouse}, settingsrule::SaveRaw{}, true) \
    X(reverseScrollDirection, setReverseScrollDirection, bool, false, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(focusRingColorMode, setFocusRingColorMode, QString, QStringLiteral("system"), settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(focusRingCustomColor, setFocusRingCustomColor, QColor, QColor(Qt::white), settingsrule::LoadColor{}, settingsrule::SaveHex{}, true) \
    X(focusStyle, setFocusStyle, FocusStyle, FocusStyle::iconShrink, settingsrule::LoadEnum<FocusStyle>{FocusStyle::iconShrink}, settingsrule::SaveRaw{}, true) \
    X(openAtLastSelection, setOpenAtLastSelection, bool, false, settingsrule::LoadCopy{}, settingsrule::SaveCopy{}, true) \
    X(openAtActiveApps, setOpenAtActiveApps, bool, false, settingsrule::LoadOr<bool>{false}, settingsrule::SaveCopy{}, true) \
    X(hideCloseButton, setHideCloseButton, bool, false, settingsrule::LoadOr<bool>{false}, settingsrule::SaveCopy{}, true) \
    X(closeButtonScale, setCloseButtonScale, double, 0.6, settingsrule::LoadOr<double>{0.6}, settingsrule::SaveCopy{}, true) \
    X(showRunningIndicator, setShowRunningIndicator, bool, false, settingsrule::LoadOr<bool>{false}, settingsrule::SaveCopy{}, true) \
    X(runningAppsFilterHotkey, setRunningAppsFilterHotkey, QString, QStringLiteral("Space"), settingsrule::LoadOr<QString>{QStringLiteral("Space")}, settingsrule::SaveCopy{}, true) \
    X(navigationEnabled, setNavigationEnabled, bool, true, settingsrule::LoadOr<bool>{true}, settingsrule::SaveCopy{}, true) \
    X(modifierDoubleTapKey, setModifierDoubleTapKey, QString, QString(), settingsrule::LoadOr<QString>{QString()}, settingsrule::SaveEmptyAbsent{}, true) \
    X(trackpadGestureTrigger, setTrackpadGestureTrigger, QString, QString(), settingsrule::LoadOr<QString>{QString()}, settingsrule::SaveEmptyAbsent{}, true) \
    X(launchKeyBadgeScale, setLaunchKeyBadgeScale, double, 0.75, settingsrule::LoadOr<double>{0.75}, settingsrule::SaveCopy{}, false) \
    X(launchKeyBadgePosition, setLaunchKeyBadgePosition, LaunchKeyBadgePosition, LaunchKeyBadgePosition::bottomCenter, settingsrule::LoadBadgePosition{}, settingsrule::SaveRaw{}, false) \
    X(launchKeyBadgeColor, setLaunchKeyBadgeColor, QColor, QColor(Qt::transparent), settingsrule::LoadBadgeColor{}, settingsrule::SaveBadgeColor{}, false) \
    X(launchKeyBadgeHidden, setLaunchKeyBadgeHidden, bool, false, settingsrule::LoadOr<bool>{false}, settingsrule::SaveCopy{}, false)
// clang-format on

} // namespace quorbi
