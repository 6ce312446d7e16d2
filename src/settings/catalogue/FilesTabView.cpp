/*
 * Assembles the page once, in the constructor, in one of two forms. The choice is not revisited,
 * so a page built as a placeholder stays one until it is replaced.
 */
#include "settings/catalogue/FilesTabView.h"

#include "settings/SettingsPageContext.h"
#include "settings/catalogue/CatalogueTabColumn.h"
#include "settings/catalogue/FileGridView.h"
#include "viewmodels/ConfigViewModel.h"

#include <QVBoxLayout>

namespace quorbi {

FilesTabView::FilesTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
{
    CatalogueTabColumn column(this);
    ConfigViewModel* catalogue = context.catalogue;
    // Both are passed on as references below, so neither may be null. Returning here also leaves
    // the grid and size bar pointers null.
    if (!catalogue || !context.fileDialogs) {
        column.addPlaceholder();
        return;
    }

    column.addHeader(QStringLiteral("Configure File Shortcuts"),
                     QStringLiteral("Drag and drop files onto the radial menu preview to configure your "
                                    "shortcuts. Click 'Choose File' to add any file from your system."));
    m_grid = new FileGridView(*catalogue, *context.fileDialogs, context.settingsWindow, this);
    // The stretch keeps the size bar at the bottom and gives the grid the remaining height.
    column.layout()->addWidget(m_grid, 1);
    m_sizeBar = column.addIconSizeBar(*catalogue, &ConfigViewModel::fileIconScale,
                                      &ConfigViewModel::updateFileIconScale, &ConfigViewModel::fileIconScaleChanged);
}

} // namespace quorbi
