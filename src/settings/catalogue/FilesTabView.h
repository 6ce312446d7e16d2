#pragma once

#include <QWidget>

namespace quorbi {

class FileGridView;
class IconSizeBar;
struct SettingsPageContext;

// The Files page: the header card, the grid of the saved files and the bar that sizes its tiles.
// Without the catalogue model the page shows the loading placeholder.
class FilesTabView : public QWidget {
    Q_OBJECT
public:
    explicit FilesTabView(const SettingsPageContext& context, QWidget* parent = nullptr);

    // Null while the page shows the placeholder.
    FileGridView* grid() const { return m_grid; }
    IconSizeBar* iconSizeBar() const { return m_sizeBar; }

private:
    FileGridView* m_grid = nullptr;
    IconSizeBar* m_sizeBar = nullptr;
};

} // namespace quorbi
