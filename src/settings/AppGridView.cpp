/*
 * Builds the application catalogue page and keeps it in step with the view model and the discovery
 * service. Control runs in a circle: a filter control writes to the model, the model signals the
 * change, and the page then copies the filters back to the controls and rebuilds the list. The
 * page holds no filter values of its own. A scan, whether started by the button or by the first
 * showing, reports through the discovery service's signals, which lead to the same refresh.
 */
#include "settings/AppGridView.h"

#include "components/GeneralButtonStyle.h"
#include "components/LoadingIndicator.h"
#include "components/Theme.h"
#include "services/AppDiscoveryService.h"
#include "settings/AppTileModel.h"
#include "settings/CatalogueToolRow.h"
#include "settings/CategorySelector.h"
#include "settings/TileDelegate.h"
#include "settings/TileEmptyState.h"
#include "settings/TileGridView.h"
#include "settings/TileSearchField.h"
#include "viewmodels/ConfigViewModel.h"

#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorbi {

AppGridView::AppGridView(ConfigViewModel& viewModel, AppClick onAppClick, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_onAppClick(std::move(onAppClick))
{
    m_categories = new CategorySelector(this);
    m_toolRow = new CatalogueToolRow(this);
    m_rescan = new GeneralButtonStyle(QStringLiteral("Rescan"), QStringLiteral("arrow.clockwise"), this);
    m_toolRow->addTrailingWidget(m_rescan);

    m_count = new QLabel(this);
    m_count->setFont(Theme::font(this, 10));
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_count->setPalette(countPalette);

    m_loading = new LoadingIndicator(QStringLiteral("Discovering applications..."), this);
    m_empty = new TileEmptyState(QStringLiteral("app.dashed"), 48, this);
    m_tiles = new AppTileModel(this);
    m_grid = new TileGridView(TileGridKind::catalogue, new TileDelegate(TileDelegate::Style{}), this);
    m_grid->setModel(m_tiles);
    m_grid->setAccessibleName(QStringLiteral("Applications"));
    // The stack shows one of three pages; refresh alone picks which.
    m_content = new QStackedWidget(this);
    m_content->addWidget(m_loading);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_grid);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));
    auto* selectorRow = new QVBoxLayout;
    selectorRow->setContentsMargins(Theme::px(16), 0, Theme::px(16), 0);
    selectorRow->addWidget(m_categories);
    column->addLayout(selectorRow);
    column->addWidget(m_toolRow);
    auto* countRow = new QVBoxLayout;
    countRow->setContentsMargins(Theme::px(16), 0, Theme::px(16), 0);
    countRow->addWidget(m_count);
    column->addLayout(countRow);
    column->addWidget(m_content, 1);

    AppDiscoveryService& discovery = m_viewModel.appDiscoveryService();
    connect(m_categories, &CategorySelector::categoryChosen, this,
            [this](AppCategory category) { m_viewModel.setSelectedCategory(category); });
    // Text equal to the model's is dropped, so writing the model's text back into the field cannot
    // start another round.
    connect(m_toolRow, &CatalogueToolRow::searchTextChanged, this, [this](const QString& text) {
        if (text != m_viewModel.searchText())
            m_viewModel.setSearchText(text);
    });
    connect(m_toolRow, &CatalogueToolRow::hideUsedChanged, this,
            [this](bool hide) { m_viewModel.setHideUsedApps(hide); });
    connect(m_toolRow, &CatalogueToolRow::sortOptionChanged, this,
            [this](SortOption option) { m_viewModel.setSortOption(option); });
    connect(m_rescan, &QAbstractButton::clicked, this, [this] { m_viewModel.appDiscoveryService().loadApps(); });
    // The row is checked against the tiles held now: with 5 tiles, row 4 hands over the last
    // application and row 5 does nothing. An empty callback is allowed and makes activation do
    // nothing.
    connect(m_grid, &TileGridView::tileActivated, this, [this](const QModelIndex& index) {
        if (m_onAppClick && index.isValid() && index.row() < m_tiles->rowCount())
            m_onAppClick(m_tiles->item(index.row()));
    });

    // Looping over a braced list works because the four signals have the same type; one with other
    // parameters needs its own connect. The controls are updated before the list, so a change made
    // elsewhere shows up in both.
    for (auto signal : {&ConfigViewModel::searchTextChanged, &ConfigViewModel::hideUsedAppsChanged,
                        &ConfigViewModel::sortOptionChanged, &ConfigViewModel::selectedCategoryChanged}) {
        connect(&m_viewModel, signal, this, [this] {
            showFilters();
            refresh();
        });
    }
    // A changed shortcut leaves the filter controls as they are, so rebuilding the list is enough.
    connect(&m_viewModel, &ConfigViewModel::shortcutsChanged, this, &AppGridView::refresh);
    connect(&m_viewModel, &ConfigViewModel::appIconScaleChanged, this,
            [this] { m_grid->setIconScale(m_viewModel.appIconScale()); });
    // The start and end of a scan also arrive here, which is how the page enters and leaves the
    // loading state.
    connect(&discovery, &AppDiscoveryService::discoveredAppsChanged, this, &AppGridView::refresh);
    connect(&discovery, &AppDiscoveryService::isLoadingChanged, this, &AppGridView::refresh);

    setTabOrder(m_categories->button(AppCategory::system), m_toolRow->searchField());
    // The signals report later changes only, so the starting scale, filters and list are fetched
    // by hand. This comes last because these calls use the widgets built above.
    m_grid->setIconScale(m_viewModel.appIconScale());
    showFilters();
    refresh();
}

void AppGridView::showFilters()
{
    // Copies from the model to the controls, the reverse of the connections made in the
    // constructor.
    m_categories->setCategory(m_viewModel.selectedCategory());
    m_toolRow->setSearchText(m_viewModel.searchText());
    m_toolRow->setHideUsed(m_viewModel.hideUsedApps());
    m_toolRow->setSortOption(m_viewModel.sortOption());
}

void AppGridView::refresh()
{
    const AppDiscoveryService& discovery = m_viewModel.appDiscoveryService();
    // Set before the early return below, so the button is off while a scan runs and comes back on
    // with the refresh that follows it.
    m_rescan->setEnabled(!discovery.isLoading());
    // While a scan runs the count keeps showing the list as it was.
    if (discovery.isLoading()) {
        m_content->setCurrentWidget(m_loading);
        return;
    }
    // Emptiness and count are taken before the list is moved into the tile model; afterwards the
    // local vector can no longer be relied on.
    std::vector<DiscoveredApp> apps = m_viewModel.filteredApps();
    m_count->setText(QString::number(apps.size()) + QStringLiteral(" apps"));
    const bool empty = apps.empty();
    m_tiles->setItems(std::move(apps));
    if (empty) {
        // The search text alone picks the wording. With "zzz" typed and no hits it reads "No
        // matching applications"; a category that leaves nothing, with no search text, reads "No
        // applications found".
        m_empty->setText(m_viewModel.searchText().isEmpty() ? QStringLiteral("No applications found")
                                                            : QStringLiteral("No matching applications"));
        m_content->setCurrentWidget(m_empty);
    } else {
        m_content->setCurrentWidget(m_grid);
    }
}

void AppGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored, and do not count as the first appearance.
    if (event->spontaneous() || m_appeared)
        return;
    m_appeared = true;
    // The list belongs to the discovery service, so a new page finds it already loaded if a scan
    // was done earlier, and skips a second one.
    if (!m_viewModel.appDiscoveryService().hasLoadedApps())
        m_viewModel.appDiscoveryService().loadApps();
}

} // namespace quorbi
