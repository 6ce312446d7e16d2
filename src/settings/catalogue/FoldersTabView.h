#pragma once

#include <QWidget>

namespace quorbi {

class FolderGridView;
class IconSizeBar;
struct SettingsPageContext;

// The Folders page: the header card, the grid of the folders and the bar that sizes its tiles.
// Without the catalogue model the page shows the loading placeholder.
class FoldersTabView : public QWidget {
    Q_OBJECT
public:
    explicit FoldersTabView(const SettingsPageContext& context, QWidget* parent = nullptr);

    // Null while the page shows the placeholder.
    FolderGridView* grid() const { return m_grid; }
    IconSizeBar* iconSizeBar() const { return m_sizeBar; }

private:
    FolderGridView* m_grid = nullptr;
    IconSizeBar* m_sizeBar = nullptr;
};

} // namespace quorbi
