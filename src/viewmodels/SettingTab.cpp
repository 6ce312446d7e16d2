/*
 * Gives each settings tab its title, symbol name and pair of tile colours, each through its own
 * switch over the enumeration. The title is also the lookup key: finding a tab by text walks the
 * tab list and compares titles, so rewording a title changes which requests find that tab. The
 * last tab's title is not fixed here but worked out on each call from the web site's address.
 */
#include "viewmodels/SettingTab.h"

#include "shared/BundleInfo.h"

#include <QUrl>

namespace quorbi {

namespace {

// Components run from 0 to 1, and the alpha is left at Qt's default of 1, which makes the colour
// opaque. For example, 0.4, 0.6, 1.0 is 102, 153, 255 in 8-bit terms.
QColor rgb(double red, double green, double blue)
{
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue));
}

} // namespace

const std::array<SettingTab, 15>& allSettingTabs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new tab needs an entry here and a larger size in both declarations; an array with
    // too few entries would be filled up with the value 0, which is `general`.
    static const std::array<SettingTab, 15> tabs{
        SettingTab::general,  SettingTab::shortcuts,    SettingTab::appearance,    SettingTab::menus,
        SettingTab::rings,    SettingTab::apps,         SettingTab::folders,       SettingTab::files,
        SettingTab::commands, SettingTab::websites,     SettingTab::hotkeys,       SettingTab::backups,
        SettingTab::logs,     SettingTab::releaseNotes, SettingTab::quorbiWebsite,
    };
    return tabs;
}

QString rawValue(SettingTab tab)
{
    // There is no default case, so a compiler can warn when a new tab lacks a title. The return
    // after the switch is reached only by a value that names no tab.
    switch (tab) {
    case SettingTab::general:
        return QStringLiteral("General");
    case SettingTab::shortcuts:
        return QStringLiteral("Shortcuts");
    case SettingTab::appearance:
        return QStringLiteral("Appearance");
    case SettingTab::menus:
        return QStringLiteral("Menus");
    case SettingTab::rings:
        return QStringLiteral("Rings");
    case SettingTab::apps:
        return QStringLiteral("Apps");
    case SettingTab::folders:
        return QStringLiteral("Folders");
    case SettingTab::files:
        return QStringLiteral("Files");
    case SettingTab::commands:
        return QStringLiteral("Commands");
    case SettingTab::websites:
        return QStringLiteral("Websites");
    case SettingTab::hotkeys:
        return QStringLiteral("Hotkeys");
    case SettingTab::backups:
        return QStringLiteral("Backups");
    case SettingTab::logs:
        return QStringLiteral("Logs");
    case SettingTab::releaseNotes:
        return QStringLiteral("Release Notes");
    case SettingTab::quorbiWebsite:
        return productWebsiteHost();
    }
    return {};
}

std::optional<SettingTab> settingTabFromRawValue(const QString& text)
{
    // Titles are built afresh for each comparison and the first match in sidebar order wins. When
    // the web site has no host name the last tab's title is empty, so an empty text finds that
    // tab.
    for (const SettingTab tab : allSettingTabs()) {
        if (rawValue(tab) == text)
            return tab;
    }
    return std::nullopt;
}

QString settingTabIcon(SettingTab tab)
{
    switch (tab) {
    case SettingTab::general:
        return QStringLiteral("gearshape");
    case SettingTab::shortcuts:
        return QStringLiteral("keyboard");
    case SettingTab::appearance:
        return QStringLiteral("paintbrush");
    case SettingTab::menus:
        return QStringLiteral("square.stack.3d.up");
    case SettingTab::rings:
        return QStringLiteral("circle.circle");
    case SettingTab::apps:
        return QStringLiteral("app.dashed");
    case SettingTab::folders:
        return QStringLiteral("folder");
    case SettingTab::files:
        return QStringLiteral("doc");
    case SettingTab::commands:
        return QStringLiteral("terminal");
    case SettingTab::websites:
        return QStringLiteral("globe");
    case SettingTab::hotkeys:
        return QStringLiteral("keyboard.badge.ellipsis");
    case SettingTab::backups:
        return QStringLiteral("externaldrive");
    case SettingTab::logs:
        return QStringLiteral("exclamationmark.triangle");
    case SettingTab::releaseNotes:
        return QStringLiteral("doc.text.below.ecg");
    case SettingTab::quorbiWebsite:
        return QStringLiteral("arrow.up.right.square");
    }
    return {};
}

std::array<QColor, 2> settingTabGradientColors(SettingTab tab)
{
    switch (tab) {
    case SettingTab::general:
        return {rgb(0.4, 0.6, 1.0), rgb(0.2, 0.4, 0.9)};
    case SettingTab::shortcuts:
        return {rgb(0.7, 0.5, 1.0), rgb(0.5, 0.3, 0.9)};
    case SettingTab::appearance:
        return {rgb(1.0, 0.6, 0.4), rgb(1.0, 0.4, 0.5)};
    case SettingTab::menus:
        return {rgb(0.5, 0.7, 0.9), rgb(0.35, 0.55, 0.8)};
    case SettingTab::rings:
        return {rgb(0.4, 0.85, 0.6), rgb(0.3, 0.7, 0.5)};
    case SettingTab::apps:
        return {rgb(0.4, 0.75, 0.9), rgb(0.3, 0.6, 0.85)};
    case SettingTab::folders:
        return {rgb(1.0, 0.8, 0.4), rgb(0.9, 0.65, 0.3)};
    case SettingTab::files:
        return {rgb(0.7, 0.5, 0.8), rgb(0.55, 0.35, 0.7)};
    case SettingTab::commands:
        // Both ends are the same, so this tile is one flat colour.
        return {rgb(0.13, 0.45, 0.25), rgb(0.13, 0.45, 0.25)};
    case SettingTab::websites:
        return {rgb(0.3, 0.75, 0.75), rgb(0.2, 0.6, 0.7)};
    case SettingTab::hotkeys:
        return {rgb(0.85, 0.5, 0.7), rgb(0.7, 0.35, 0.6)};
    case SettingTab::backups:
        return {rgb(0.6, 0.6, 0.65), rgb(0.45, 0.45, 0.5)};
    case SettingTab::logs:
        return {rgb(1.0, 0.55, 0.45), rgb(0.9, 0.35, 0.35)};
    case SettingTab::releaseNotes:
        return {rgb(0.6, 0.5, 0.9), rgb(0.45, 0.35, 0.75)};
    case SettingTab::quorbiWebsite:
        return {rgb(0.5, 0.7, 1.0), rgb(0.3, 0.5, 0.9)};
    }
    // Default-constructed colours are invalid, so `isValid()` tells them from any real pair.
    return {QColor(), QColor()};
}

QString productWebsiteURL()
{
    return BundleInfo::websiteURL().value_or(QString());
}

QString productWebsiteHost()
{
    // Only the host remains: scheme, port and path are dropped. An address written without a
    // scheme parses as a path and gives an empty host.
    return QUrl(productWebsiteURL()).host();
}

} // namespace quorbi
