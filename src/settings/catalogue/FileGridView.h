#pragma once

#include "settings/catalogue/PathGridView.h"

namespace quorbi {

class FileTileModel;

// The saved files as a grid of tiles with "Choose File...". Every appearance reloads the list.
// A tile is only dragged: no click, no delete.
class FileGridView : public PathGridView {
    Q_OBJECT
public:
    FileGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow,
                 QWidget* parent = nullptr);

    FileTileModel* tiles() const { return m_tiles; }

protected:
    void showEvent(QShowEvent* event) override;
    void refresh() override;
    void choose() override;

private:
    FileTileModel* m_tiles = nullptr;
};

} // namespace quorbi
