/*
 * Builds the page once, in the constructor, from what the context offers. Both the catalogue model
 * and the file dialogs are needed: with either one null, only the placeholder is added and both
 * accessors stay null. Otherwise the header, the grid and the size bar are added in that order.
 */
#include "settings/catalogue/FoldersTabView.h"

#include "settings/SettingsPageContext.h"
#include "settings/catalogue/CatalogueTabColumn.h"
#include "settings/catalogue/FolderGridView.h"
#include "viewmodels/ConfigViewModel.h"

#include <QVBoxLayout>

namespace quorbi {

FoldersTabView::FoldersTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
{
    CatalogueTabColumn column(this);
    ConfigViewModel* catalogue = context.catalogue;
    if (!catalogue || !context.fileDialogs) {
        column.addPlaceholder();
        return;
    }

    column.addHeader(
        QStringLiteral("Configure Folder Shortcuts"),
        QStringLiteral("Drag and drop folders onto the radial menu preview to configure your shortcuts. Click 'Choose "
                       "Custom Folder' to add any folder from your system."));
    m_grid = new FolderGridView(*catalogue, *context.fileDialogs, context.settingsWindow, this);
    // Stretch 1 lets the grid take up spare height.
    column.layout()->addWidget(m_grid, 1);
    m_sizeBar =
        column.addIconSizeBar(*catalogue, &ConfigViewModel::folderIconScale, &ConfigViewModel::updateFolderIconScale,
                              &ConfigViewModel::folderIconScaleChanged);
}

} // namespace quorbi
