/*
 * The constructor asks isReady first and then lays out exactly one child, so content() has a
 * widget whatever the outcome. appClickAction stands apart from the widget: it returns a callable
 * that turns a discovered application into a DraggableApp and hands it to the model.
 */
#include "settings/window/ContentTabView.h"

#include "settings/SettingsPageContext.h"
#include "settings/window/LoadingConfigurationView.h"
#include "shared/drag/DraggableApp.h"
#include "shared/workspace/DiscoveredApp.h"
#include "viewmodels/ConfigViewModel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quorbi {

ContentTabView::ContentTabView(SettingTab tab, const SettingsPageContext& context, const ContentMaker& makeContent,
                               QWidget* parent)
    : QWidget(parent)
    , m_tab(tab)
    , m_waiting(!isReady(tab, context))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_waiting)
        m_content = new LoadingConfigurationView(this);
    else if (makeContent)
        m_content = makeContent(context, this);
    // Catches both an empty maker and one that returned null, since the layout below needs a
    // widget.
    if (!m_content)
        m_content = new QWidget(this);
    column->addWidget(m_content);
}

bool ContentTabView::isReady(SettingTab tab, const SettingsPageContext& context)
{
    if (!context.catalogue)
        return false;
    if (tab == SettingTab::websites)
        return context.savedWebsiteRepository != nullptr;
    return true;
}

std::function<void(const DiscoveredApp&)> ContentTabView::appClickAction(ConfigViewModel& model)
{
    // The guarded pointer becomes null when the model is destroyed, so a late click does nothing.
    QPointer<ConfigViewModel> target(&model);
    return [target](const DiscoveredApp& app) {
        if (!target)
            return;
        // A file URL is reduced to its plain path; with another scheme the whole URL text is
        // passed on.
        const QString path = app.appPath().isLocalFile() ? app.appPath().toLocalFile() : app.appPath().toString();
        target->assignApp(DraggableApp(app.name(), app.bundleIdentifier(), path, app.iconData()));
    };
}

} // namespace quorbi
