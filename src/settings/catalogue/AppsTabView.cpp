/*
 * Lays out the page from top to bottom and ties the banner's visibility to the navigation
 * context's pending slot request. The grid and the size bar work on the same catalogue model, so a
 * new icon scale reaches the tiles through that model and its change signal.
 */
#include "settings/catalogue/AppsTabView.h"

#include "components/Theme.h"
#include "settings/SettingsPageContext.h"
#include "settings/catalogue/AppGridView.h"
#include "settings/catalogue/CatalogueTabColumn.h"
#include "settings/catalogue/SlotRequestBanner.h"
#include "settings/window/ContentTabView.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsNavigationContext.h"

#include <QVBoxLayout>

namespace quorbi {

AppsTabView::AppsTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
{
    CatalogueTabColumn column(this);
    ConfigViewModel* catalogue = context.catalogue;
    if (!catalogue) {
        column.addPlaceholder();
        // Leaving here keeps the grid, banner and size bar pointers null, so callers must test
        // them.
        return;
    }

    column.addHeader(
        QStringLiteral("Configure App Shortcuts"),
        QStringLiteral("Drag and drop apps from the grid below onto the radial menu preview to configure your "
                       "shortcuts. Manage rings in the Rings tab."));

    m_banner = new SlotRequestBanner(this);
    auto* bannerRow = new QVBoxLayout;
    bannerRow->setContentsMargins(Theme::px(12), 0, Theme::px(12), 0);
    bannerRow->addWidget(m_banner);
    column.layout()->addLayout(bannerRow);

    m_grid = new AppGridView(*catalogue, ContentTabView::appClickAction(*catalogue), this);
    // The stretch of 1 gives the grid the height left over by the other rows.
    column.layout()->addWidget(m_grid, 1);
    m_sizeBar = column.addIconSizeBar(*catalogue, &ConfigViewModel::appIconScale, &ConfigViewModel::updateAppIconScale,
                                      &ConfigViewModel::appIconScaleChanged);

    SettingsNavigationContext& navigation = catalogue->navigationContext();
    // Capturing a reference by reference binds to the navigation context itself, so the lambda can
    // run after the constructor has returned.
    const auto showBanner = [this, &navigation] {
        m_banner->setVisible(navigation.pendingSlotAssignment().has_value());
    };
    connect(&navigation, &SettingsNavigationContext::pendingSlotAssignmentChanged, m_banner, showBanner);
    // The signal reports changes only, so a request that was pending before the page was built
    // needs this first call.
    showBanner();
}

} // namespace quorbi
