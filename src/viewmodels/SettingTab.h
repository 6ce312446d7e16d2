#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace quorbi {

// The pages of the settings window, in the order of its sidebar. Each page's title is its raw
// value: what the sidebar, the page header and the search results show, and what a tab request
// is matched by. The last entry is not a page but the link to the product's web site, titled
// with the site's host name.
enum class SettingTab {
    general,
    shortcuts,
    appearance,
    menus,
    rings,
    apps,
    folders,
    files,
    commands,
    websites,
    hotkeys,
    backups,
    logs,
    releaseNotes,
    quorbiWebsite,
};

// Every tab in sidebar order.
const std::array<SettingTab, 15>& allSettingTabs();

// The tab's title.
QString rawValue(SettingTab tab);

// The tab whose title is exactly `text` (case matters); nothing for any other text.
std::optional<SettingTab> settingTabFromRawValue(const QString& text);

// The name of the tab's symbol in the program's symbol set.
QString settingTabIcon(SettingTab tab);

// The two colours of the tile behind the tab's symbol, painted from the first at the top-left
// corner to the second at the bottom-right one (sRGB, opaque).
std::array<QColor, 2> settingTabGradientColors(SettingTab tab);

// The address of the product's web site, the last tab's link: the QUORBI_WEBSITE_URL build
// setting.
QString productWebsiteURL();
// Its host name, the title of its link; empty when the address has none.
QString productWebsiteHost();

} // namespace quorbi
