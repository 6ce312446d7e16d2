#pragma once

#include "settings/catalogue/TileDelegate.h"

#include <QWidget>

#include <cstddef>

class QLabel;
class QStackedWidget;

namespace quorbi {

class CatalogueToolRow;
class ConfigViewModel;
class LoadingIndicator;
class TileEmptyState;
class TileGridView;
class TileListModel;

// What the catalogue grids (Apps, Files, Folders) have in common: the tool row, the count, and
// the loading, empty and grid states over the tiles, laid out in one column, with the tiles
// following the model's icon scale. Each grid adds its own controls, filters and loading.
class CatalogueGridView : public QWidget {
    Q_OBJECT
public:
    // What tells one catalogue grid from another.
    struct Parts {
        QString loadingText;
        QString emptySymbol;
        QString accessibleName;
        // The count reads "<n> <countNoun>"; the empty state "No <itemNoun> found" or, while
        // searching, "No matching <itemNoun>".
        QString countNoun;
        QString itemNoun;
        TileDelegate::Style style;
        double (ConfigViewModel::*iconScale)() const = nullptr;
        void (ConfigViewModel::*iconScaleChanged)() = nullptr;
    };

    TileGridView* grid() const { return m_grid; }
    CatalogueToolRow* toolRow() const { return m_toolRow; }
    QLabel* countLabel() const { return m_count; }
    TileEmptyState* emptyState() const { return m_empty; }
    QStackedWidget* content() const { return m_content; }

protected:
    CatalogueGridView(ConfigViewModel& viewModel, const Parts& parts, QWidget* parent);

    // The grid makes its widgets in the order they take focus: its own controls above the tool
    // row first, then the tool row, its own controls below it, and then the count and content
    // over `tiles` (which the view takes).
    void makeToolRow();
    void makeContent(TileListModel* tiles);
    // Lays out `aboveTools` (if any) above the tool row and `besideCount` (if any) above the count.
    void layOut(QWidget* aboveTools, QWidget* besideCount);
    void showCount(std::size_t count);
    void showLoading();
    // The empty state or the grid.
    void showResult(bool empty, bool searching);

    ConfigViewModel& m_viewModel;
    CatalogueToolRow* m_toolRow = nullptr;
    TileEmptyState* m_empty = nullptr;

private:
    Parts m_parts;
    QLabel* m_count = nullptr;
    QStackedWidget* m_content = nullptr;
    LoadingIndicator* m_loading = nullptr;
    TileGridView* m_grid = nullptr;
};

} // namespace quorbi
