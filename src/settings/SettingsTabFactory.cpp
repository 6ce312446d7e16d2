/*
 * Maps a sidebar tab and the context at hand to a newly built widget owned by the given parent.
 * The missing-model test runs before the page switch, so the pages it covers are constructed only
 * with the pointer they wait for. The catalogue tabs are wrapped instead: they receive a maker
 * function and defer building their own view.
 */
#include "settings/SettingsTabFactory.h"

#include "components/LoadingIndicator.h"
#include "settings/SettingsPageContext.h"
#include "settings/backups/BackupsTabView.h"
#include "settings/catalogue/AppsTabView.h"
#include "settings/catalogue/FilesTabView.h"
#include "settings/catalogue/FoldersTabView.h"
#include "settings/editors/CommandsTabView.h"
#include "settings/editors/WebsitesTabView.h"
#include "settings/logs/LogsTabView.h"
#include "settings/logs/ReleaseNotesTabView.h"
#include "settings/menus/MenusTabView.h"
#include "settings/menus/RingsTabView.h"
#include "settings/pages/AppearanceTabView.h"
#include "settings/pages/GeneralTabView.h"
#include "settings/pages/HotkeysTabView.h"
#include "settings/shortcuts/ShortcutsTabView.h"
#include "settings/window/ContentTabView.h"
#include "settings/window/QuorbiWebsiteTabView.h"

#include <QWidget>

namespace quorbi {

namespace {

// A constructor has no address to pass on, so this gives each page class a plain function, such as
// make<AppsTabView>, for ContentTabView to call later.
template <typename Page> QWidget* make(const SettingsPageContext& context, QWidget* parent)
{
    return new Page(context, parent);
}

} // namespace

// Tabs under the default are built at once even where optional context pointers are null, so their
// pages must cope with that. A page that comes to require such a pointer at construction needs a
// case here.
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
        // Nothing in this function replaces the indicator later; the real page takes another call
        // with a context that has the model. The expanding policy lets it fill the room a page
        // would take.
        auto* loading = new LoadingIndicator(loadingText, parent);
        loading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return loading;
    }
    // Without a default, a compiler that checks enum switches can point out a tab that has no
    // page.
    switch (tab) {
    case SettingTab::general:
        return new GeneralTabView(context, parent);
    case SettingTab::shortcuts:
        return new ShortcutsTabView(context, parent);
    case SettingTab::appearance:
        return new AppearanceTabView(context, parent);
    case SettingTab::menus:
        return new MenusTabView(context, parent);
    case SettingTab::rings:
        return new RingsTabView(context, parent);
    // The catalogue tabs: the maker builds the tab's own view once the catalogue is there.
    case SettingTab::apps:
        return new ContentTabView(tab, context, make<AppsTabView>, parent);
    case SettingTab::folders:
        return new ContentTabView(tab, context, make<FoldersTabView>, parent);
    case SettingTab::files:
        return new ContentTabView(tab, context, make<FilesTabView>, parent);
    case SettingTab::commands:
        return new ContentTabView(tab, context, make<CommandsTabView>, parent);
    case SettingTab::websites:
        return new ContentTabView(tab, context, make<WebsitesTabView>, parent);
    case SettingTab::hotkeys:
        return new HotkeysTabView(context, parent);
    case SettingTab::backups:
        return new BackupsTabView(context, parent);
    case SettingTab::logs:
        return new LogsTabView(context, parent);
    case SettingTab::releaseNotes:
        return new ReleaseNotesTabView(context, parent);
    case SettingTab::quorbiWebsite:
        return new QuorbiWebsiteTabView(productWebsiteURL(), parent);
    }
    // Reached by a value outside the cases, for instance one cast from a wrong integer. The caller
    // gets an empty widget, not null.
    return new QWidget(parent);
}

} // namespace quorbi
