#include "settings/SettingsTabFactory.h"

#include "components/LoadingIndicator.h"
#include "settings/ContentTabView.h"
#include "settings/QuorbiWebsiteTabView.h"
#include "settings/SettingsPageContext.h"

#include <QWidget>

namespace quorbi {

bool SettingsTabFactory::waitsForModel(SettingTab tab, const SettingsPageContext& context)
{
    switch (tab) {
    case SettingTab::shortcuts:
    case SettingTab::menus:
        return context.menus == nullptr;
    case SettingTab::rings:
        return context.catalogue == nullptr;
    case SettingTab::logs:
        return context.diagnosticsLogService == nullptr;
    default:
        return false;
    }
}

QWidget* SettingsTabFactory::makePage(SettingTab tab, const SettingsPageContext& context, QWidget* parent)
{
    if (waitsForModel(tab, context)) {
        auto* loading = new LoadingIndicator(loadingText, parent);
        loading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return loading;
    }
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
    // The catalogue tabs: the maker builds the tab's own view once the catalogue is there.
    case SettingTab::apps:
        return new ContentTabView(tab, context, {}, parent);
    case SettingTab::folders:
        return new ContentTabView(tab, context, {}, parent);
    case SettingTab::files:
        return new ContentTabView(tab, context, {}, parent);
    case SettingTab::commands:
        return new ContentTabView(tab, context, {}, parent);
    case SettingTab::websites:
        return new ContentTabView(tab, context, {}, parent);
    case SettingTab::hotkeys:
        break;
    case SettingTab::backups:
        break;
    case SettingTab::logs:
        break;
    case SettingTab::releaseNotes:
        break;
    case SettingTab::quorbiWebsite:
        return new QuorbiWebsiteTabView(productWebsiteURL(), parent);
    }
    return new QWidget(parent);
}

} // namespace quorbi
