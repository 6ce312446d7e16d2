/*
 * Builds a column of header card, folder grid and icon size bar, or a lone loading placeholder if
 * the context has no catalogue or no file dialogs. The folder icon scale lives in the view model:
 * the bar sends the user's changes there and is set again from the model's change signal.
 */
#include "settings/FoldersTabView.h"

#include "components/Theme.h"
#include "settings/CatalogueHeaderCard.h"
#include "settings/FolderGridView.h"
#include "settings/IconSizeBar.h"
#include "settings/LoadingConfigurationView.h"
#include "settings/SettingsPageContext.h"
#include "viewmodels/ConfigViewModel.h"

#include <QVBoxLayout>

namespace quorbi {

FoldersTabView::FoldersTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));
    ConfigViewModel* catalogue = context.catalogue;
    // Tested before anything else is built, because the grid takes both as references. Returning
    // here leaves the page without a grid or size bar for its whole life.
    if (!catalogue || !context.fileDialogs) {
        column->addWidget(new LoadingConfigurationView(this));
        return;
    }

    auto* header = new CatalogueHeaderCard(
        QStringLiteral("Configure Folder Shortcuts"),
        QStringLiteral("Drag and drop folders onto the radial menu preview to configure your shortcuts. Click 'Choose "
                       "Custom Folder' to add any folder from your system."),
        this);
    auto* headerRow = new QVBoxLayout;
    headerRow->setContentsMargins(Theme::px(12), Theme::px(8), Theme::px(12), 0);
    headerRow->addWidget(header);
    column->addLayout(headerRow);

    m_grid = new FolderGridView(*catalogue, *context.fileDialogs, context.settingsWindow, this);
    column->addWidget(m_grid, 1);

    m_sizeBar = new IconSizeBar(this);
    // The bar takes the stored scale before it is connected, so this call can't be mistaken for a
    // user's change.
    m_sizeBar->setScale(catalogue->folderIconScale());
    column->addWidget(m_sizeBar);
    // The lambda captures the catalogue alone, which is also the context object, so the connection
    // ends when either the bar or the catalogue goes.
    connect(m_sizeBar, &IconSizeBar::scaleChanged, catalogue,
            [catalogue](double scale) { catalogue->updateFolderIconScale(scale); });
    connect(catalogue, &ConfigViewModel::folderIconScaleChanged, m_sizeBar,
            [this, catalogue] { m_sizeBar->setScale(catalogue->folderIconScale()); });
}

} // namespace quorbi
