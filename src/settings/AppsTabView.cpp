/*
 * Lays out the applications page: a header, a banner for a waiting slot, the application grid and
 * the icon-size bar. The widgets do not talk to one another; picks and scale changes go to the
 * catalogue model, and the model's signals bring the results back. Without a catalogue the page is
 * a loading notice and nothing more.
 */
#include "settings/AppsTabView.h"

#include "components/Theme.h"
#include "settings/AppGridView.h"
#include "settings/CatalogueHeaderCard.h"
#include "settings/IconSizeBar.h"
#include "settings/LoadingConfigurationView.h"
#include "settings/SettingsPageContext.h"
#include "settings/SlotRequestBanner.h"
#include "shared/drag/DraggableApp.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsNavigationContext.h"

#include <QVBoxLayout>

namespace quorbi {

AppsTabView::AppsTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));
    ConfigViewModel* catalogue = context.catalogue;
    if (!catalogue) {
        column->addWidget(new LoadingConfigurationView(this));
        return;
    }

    auto* header = new CatalogueHeaderCard(
        QStringLiteral("Configure App Shortcuts"),
        QStringLiteral("Drag and drop apps from the grid below onto the radial menu preview to configure your "
                       "shortcuts. Manage rings in the Rings tab."),
        this);
    auto* headerRow = new QVBoxLayout;
    headerRow->setContentsMargins(Theme::px(12), Theme::px(8), Theme::px(12), 0);
    headerRow->addWidget(header);
    column->addLayout(headerRow);

    m_banner = new SlotRequestBanner(this);
    auto* bannerRow = new QVBoxLayout;
    bannerRow->setContentsMargins(Theme::px(12), 0, Theme::px(12), 0);
    bannerRow->addWidget(m_banner);
    column->addLayout(bannerRow);

    // The picked application, as the ring takes it, fills the waiting slot; with none waiting
    // the model does nothing.
    m_grid = new AppGridView(
        *catalogue,
        [catalogue](const DiscoveredApp& app) {
            catalogue->assignApp(
                DraggableApp(app.name(), app.bundleIdentifier(), app.appPath().toLocalFile(), app.iconData()));
        },
        this);
    column->addWidget(m_grid, 1);

    m_sizeBar = new IconSizeBar(this);
    // Set before the bar is connected, so showing the stored scale is not reported to the model as
    // a change.
    m_sizeBar->setScale(catalogue->appIconScale());
    column->addWidget(m_sizeBar);
    connect(m_sizeBar, &IconSizeBar::scaleChanged, catalogue,
            [catalogue](double scale) { catalogue->updateAppIconScale(scale); });
    connect(catalogue, &ConfigViewModel::appIconScaleChanged, m_sizeBar,
            [this, catalogue] { m_sizeBar->setScale(catalogue->appIconScale()); });

    SettingsNavigationContext& navigation = catalogue->navigationContext();
    // The banner follows whether a slot is waiting, not which one.
    const auto showBanner = [this, &navigation] {
        m_banner->setVisible(navigation.pendingSlotAssignment().has_value());
    };
    connect(&navigation, &SettingsNavigationContext::pendingSlotAssignmentChanged, m_banner, showBanner);
    // A slot may already be waiting when the page is built, and no signal would announce it.
    showBanner();
}

} // namespace quorbi
