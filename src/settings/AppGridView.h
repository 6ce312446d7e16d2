#pragma once

#include "shared/workspace/DiscoveredApp.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;

namespace quorbi {

class AppTileModel;
class CatalogueToolRow;
class CategorySelector;
class ConfigViewModel;
class GeneralButtonStyle;
class LoadingIndicator;
class TileEmptyState;
class TileGridView;

// The installed applications as a grid of tiles, narrowed by the catalogue model's filters
// (category, search, "Hide used", sort), with "Rescan", the count and the loading, empty and
// grid states. The filters live in the model, so they outlast the page. The model's filtered list
// is computed once per change and feeds the count, the empty test and the tiles. The first
// appearance scans while nothing was loaded yet. A click, Return or Space on a tile hands its
// application to `onAppClick`; a drag carries it to a ring slot.
class AppGridView : public QWidget {
    Q_OBJECT
public:
    using AppClick = std::function<void(const DiscoveredApp&)>;

    AppGridView(ConfigViewModel& viewModel, AppClick onAppClick, QWidget* parent = nullptr);

    TileGridView* grid() const { return m_grid; }
    AppTileModel* tiles() const { return m_tiles; }
    CatalogueToolRow* toolRow() const { return m_toolRow; }
    CategorySelector* categorySelector() const { return m_categories; }
    GeneralButtonStyle* rescanButton() const { return m_rescan; }
    QLabel* countLabel() const { return m_count; }
    TileEmptyState* emptyState() const { return m_empty; }
    QStackedWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showFilters();

    ConfigViewModel& m_viewModel;
    AppClick m_onAppClick;
    bool m_appeared = false;
    CategorySelector* m_categories = nullptr;
    CatalogueToolRow* m_toolRow = nullptr;
    GeneralButtonStyle* m_rescan = nullptr;
    QLabel* m_count = nullptr;
    QStackedWidget* m_content = nullptr;
    LoadingIndicator* m_loading = nullptr;
    TileEmptyState* m_empty = nullptr;
    AppTileModel* m_tiles = nullptr;
    TileGridView* m_grid = nullptr;
};

} // namespace quorbi
