#pragma once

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

// The host name of the product's web site, the title of its link.
QString productWebsiteHost();

} // namespace quorbi
