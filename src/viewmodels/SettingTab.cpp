#include "viewmodels/SettingTab.h"

namespace quorbi {

namespace {

// Not a real site: the product has no published address yet, and a made-up domain that
// someone else may own must not be linked from the program.
constexpr const char* websiteHost = "quorbi.example";

} // namespace

const std::array<SettingTab, 15>& allSettingTabs()
{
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
    for (const SettingTab tab : allSettingTabs()) {
        if (rawValue(tab) == text)
            return tab;
    }
    return std::nullopt;
}

QString productWebsiteHost()
{
    return QString::fromLatin1(websiteHost);
}

} // namespace quorbi
