/*
 * Connects the filter controls, the catalogue model and the tile grid in a loop. A control writes
 * its value to the model, the model's change signal brings the controls back in line through
 * showFilters(), and refresh() fetches the filtered list for the count and the tiles. Changes in
 * the shortcuts or in the discovery service go straight to refresh(), which shows the loading
 * state for as long as a scan runs.
 */
#include "settings/catalogue/AppGridView.h"

#include "components/GeneralButtonStyle.h"
#include "services/AppDiscoveryService.h"
#include "settings/catalogue/AppTileModel.h"
#include "settings/catalogue/CatalogueToolRow.h"
#include "settings/catalogue/CategorySelector.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/catalogue/TileSearchField.h"
#include "viewmodels/ConfigViewModel.h"

#include <QShowEvent>

namespace quorbi {

namespace {

CatalogueGridView::Parts appGridParts()
{
    CatalogueGridView::Parts parts;
    parts.loadingText = QStringLiteral("Discovering applications...");
    parts.emptySymbol = QStringLiteral("app.dashed");
    parts.accessibleName = QStringLiteral("Applications");
    parts.countNoun = QStringLiteral("apps");
    parts.itemNoun = QStringLiteral("applications");
    // Pointers to the model's members, not values, so the base class can be given the icon scale
    // of this particular catalogue.
    parts.iconScale = &ConfigViewModel::appIconScale;
    parts.iconScaleChanged = &ConfigViewModel::appIconScaleChanged;
    return parts;
}

} // namespace

AppGridView::AppGridView(ConfigViewModel& viewModel, AppClick onAppClick, QWidget* parent)
    : CatalogueGridView(viewModel, appGridParts(), parent)
    , m_onAppClick(std::move(onAppClick))
{
    // The order matters: the tool row must exist before the rescan button is added to it, the tile
    // model before makeContent() receives it, and the selector before layOut() places it.
    m_categories = new CategorySelector(this);
    makeToolRow();
    m_rescan = new GeneralButtonStyle(QStringLiteral("Rescan"), QStringLiteral("arrow.clockwise"), this);
    m_toolRow->addTrailingWidget(m_rescan);
    m_tiles = new AppTileModel(this);
    makeContent(m_tiles);
    layOut(m_categories, nullptr);

    AppDiscoveryService& discovery = m_viewModel.appDiscoveryService();
    connect(m_categories, &CategorySelector::categoryChosen, this,
            [this](AppCategory category) { m_viewModel.setSelectedCategory(category); });
    connect(m_toolRow, &CatalogueToolRow::searchTextChanged, this, [this](const QString& text) {
        // showFilters() writes the model's text into the search field, so a text the model already
        // holds is not sent back to it.
        if (text != m_viewModel.searchText())
            m_viewModel.setSearchText(text);
    });
    connect(m_toolRow, &CatalogueToolRow::hideUsedChanged, this,
            [this](bool hide) { m_viewModel.setHideUsedApps(hide); });
    connect(m_toolRow, &CatalogueToolRow::sortOptionChanged, this,
            [this](SortOption option) { m_viewModel.setSortOption(option); });
    connect(m_rescan, &QAbstractButton::clicked, this, [this] { m_viewModel.appDiscoveryService().loadApps(); });
    connect(grid(), &TileGridView::tileActivated, this, [this](const QModelIndex& index) {
        // The callback may be empty, and item() throws for a row outside the list, so both are
        // checked before the call.
        if (m_onAppClick && index.isValid() && index.row() < m_tiles->rowCount())
            m_onAppClick(m_tiles->item(index.row()));
    });

    // The four signals share one type, so a single loop can connect them. The controls are updated
    // as well as the list, because the model can be changed from elsewhere than this page.
    for (auto signal : {&ConfigViewModel::searchTextChanged, &ConfigViewModel::hideUsedAppsChanged,
                        &ConfigViewModel::sortOptionChanged, &ConfigViewModel::selectedCategoryChanged}) {
        connect(&m_viewModel, signal, this, [this] {
            showFilters();
            refresh();
        });
    }
    connect(&m_viewModel, &ConfigViewModel::shortcutsChanged, this, &AppGridView::refresh);
    connect(&discovery, &AppDiscoveryService::discoveredAppsChanged, this, &AppGridView::refresh);
    connect(&discovery, &AppDiscoveryService::isLoadingChanged, this, &AppGridView::refresh);

    setTabOrder(m_categories->button(AppCategory::system), m_toolRow->searchField());
    // The filters live in the model and may already be set, so the controls and the list take
    // their first state from it without waiting for a signal.
    showFilters();
    refresh();
}

void AppGridView::showFilters()
{
    m_categories->setCategory(m_viewModel.selectedCategory());
    m_toolRow->setSearchText(m_viewModel.searchText());
    m_toolRow->setHideUsed(m_viewModel.hideUsedApps());
    m_toolRow->setSortOption(m_viewModel.sortOption());
}

void AppGridView::refresh()
{
    const AppDiscoveryService& discovery = m_viewModel.appDiscoveryService();
    m_rescan->setEnabled(!discovery.isLoading());
    // While a scan runs the count keeps showing the list as it was.
    if (discovery.isLoading()) {
        // Returning here leaves the tiles and the count untouched until the loading signal calls
        // refresh() again.
        showLoading();
        return;
    }
    std::vector<DiscoveredApp> apps = m_viewModel.filteredApps();
    showCount(apps.size());
    // Size and emptiness are read before the list is moved into the tile model, since a moved-from
    // vector can no longer be relied on for either.
    const bool empty = apps.empty();
    m_tiles->setItems(std::move(apps));
    // The second argument tells whether a search text is set, so that an empty result can be told
    // apart from an empty catalogue.
    showResult(empty, !m_viewModel.searchText().isEmpty());
}

void AppGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_appeared)
        return;
    m_appeared = true;
    // Asked only at the first real showing. A list loaded earlier is reused, and after that a scan
    // from this page takes a click on Rescan.
    if (!m_viewModel.appDiscoveryService().hasLoadedApps())
        m_viewModel.appDiscoveryService().loadApps();
}

} // namespace quorbi
