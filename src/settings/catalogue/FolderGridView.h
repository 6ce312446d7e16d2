#pragma once

#include "settings/catalogue/PathGridView.h"

namespace quorbi {

class FolderTileModel;

// The folders as a grid of tiles with "Choose Custom Folder...". The first appearance loads the
// list while nothing was loaded yet. A tile is only dragged: no click, no delete.
class FolderGridView : public PathGridView {
    Q_OBJECT
public:
    FolderGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow,
                   QWidget* parent = nullptr);

    FolderTileModel* tiles() const { return m_tiles; }

protected:
    void showEvent(QShowEvent* event) override;
    void refresh() override;
    void choose() override;

private:
    FolderTileModel* m_tiles = nullptr;
};

} // namespace quorbi
