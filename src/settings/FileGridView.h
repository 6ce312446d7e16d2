#pragma once

#include "viewmodels/SortOption.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;

namespace quorbi {

class CatalogueToolRow;
class ConfigViewModel;
class FileDialogs;
class FileTileModel;
class GeneralButtonStyle;
class LoadingIndicator;
class TileEmptyState;
class TileGridView;

// The saved files as a grid of tiles with their own search, "Hide used" and sort (kept by this
// view only, from their defaults each time it is made), "Choose File...", the count and the
// loading, empty and grid states. Every appearance reloads the list. A tile is only dragged: no
// click, no delete. The chooser opens window-modal on the settings window; with no window it
// does nothing.
class FileGridView : public QWidget {
    Q_OBJECT
public:
    FileGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow,
                 QWidget* parent = nullptr);

    TileGridView* grid() const { return m_grid; }
    FileTileModel* tiles() const { return m_tiles; }
    CatalogueToolRow* toolRow() const { return m_toolRow; }
    GeneralButtonStyle* chooseButton() const { return m_choose; }
    QLabel* countLabel() const { return m_count; }
    TileEmptyState* emptyState() const { return m_empty; }
    QStackedWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void chooseFile();

    ConfigViewModel& m_viewModel;
    FileDialogs& m_fileDialogs;
    std::function<QWidget*()> m_settingsWindow;
    QString m_searchText;
    bool m_hideUsed = false;
    SortOption m_sortOption = SortOption::name;
    CatalogueToolRow* m_toolRow = nullptr;
    GeneralButtonStyle* m_choose = nullptr;
    QLabel* m_count = nullptr;
    QStackedWidget* m_content = nullptr;
    LoadingIndicator* m_loading = nullptr;
    TileEmptyState* m_empty = nullptr;
    FileTileModel* m_tiles = nullptr;
    TileGridView* m_grid = nullptr;
};

} // namespace quorbi
