#pragma once

#include "settings/catalogue/CatalogueGridView.h"
#include "shared/workspace/DiscoveredApp.h"

#include <functional>

namespace quorbi {

class AppTileModel;
class CategorySelector;
class GeneralButtonStyle;

// The installed applications as a grid of tiles, narrowed by the catalogue model's filters
// (category, search, "Hide used", sort), with "Rescan", the count and the loading, empty and
// grid states. The filters live in the model, so they outlast the page. The model's filtered list
// is computed once per change and feeds the count, the empty test and the tiles. The first
// appearance scans while nothing was loaded yet. A click, Return or Space on a tile hands its
// application to `onAppClick`; a drag carries it to a ring slot.
class AppGridView : public CatalogueGridView {
    Q_OBJECT
public:
    using AppClick = std::function<void(const DiscoveredApp&)>;

    AppGridView(ConfigViewModel& viewModel, AppClick onAppClick, QWidget* parent = nullptr);

    AppTileModel* tiles() const { return m_tiles; }
    CategorySelector* categorySelector() const { return m_categories; }
    GeneralButtonStyle* rescanButton() const { return m_rescan; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showFilters();

    AppClick m_onAppClick;
    bool m_appeared = false;
    CategorySelector* m_categories = nullptr;
    GeneralButtonStyle* m_rescan = nullptr;
    AppTileModel* m_tiles = nullptr;
};

} // namespace quorbi
