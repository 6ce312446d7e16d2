#include "settings/SettingsTabFactory.h"

#include "settings/SettingsPageContext.h"

#include <QWidget>

namespace quorbi {

QWidget* SettingsTabFactory::makePage(SettingTab tab, const SettingsPageContext& context, QWidget* parent)
{
    Q_UNUSED(context);
    switch (tab) {
    // Each page's case stands on its own lines so the pages can be plugged in one by one.
    case SettingTab::general:
        break;
    case SettingTab::shortcuts:
        break;
    case SettingTab::appearance:
        break;
    case SettingTab::menus:
        break;
    case SettingTab::rings:
        break;
    case SettingTab::apps:
        break;
    case SettingTab::folders:
        break;
    case SettingTab::files:
        break;
    case SettingTab::commands:
        break;
    case SettingTab::websites:
        break;
    case SettingTab::hotkeys:
        break;
    case SettingTab::backups:
        break;
    case SettingTab::logs:
        break;
    case SettingTab::releaseNotes:
        break;
    case SettingTab::quorbiWebsite:
        break;
    }
    return new QWidget(parent);
}

} // namespace quorbi
