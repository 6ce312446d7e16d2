/*
 * Lays out a page with a header card, the file grid and an icon size bar in one column, or just a
 * loading placeholder when the context lacks a catalogue or file dialogs. The size bar and the
 * view model are connected both ways, so a scale changed on either side reaches the other.
 */
#include "settings/FilesTabView.h"

#include "components/Theme.h"
#include "settings/CatalogueHeaderCard.h"
#include "settings/FileGridView.h"
#include "settings/IconSizeBar.h"
#include "settings/LoadingConfigurationView.h"
#include "settings/SettingsPageContext.h"
#include "viewmodels/ConfigViewModel.h"

#include <QVBoxLayout>

namespace quorbi {

FilesTabView::FilesTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));
    ConfigViewModel* catalogue = context.catalogue;
    // Both pointers are dereferenced below. The choice is made once, so a page built without them
    // keeps the placeholder and never gets a grid or size bar.
    if (!catalogue || !context.fileDialogs) {
        column->addWidget(new LoadingConfigurationView(this));
        return;
    }

    auto* header =
        new CatalogueHeaderCard(QStringLiteral("Configure File Shortcuts"),
                                QStringLiteral("Drag and drop files onto the radial menu preview to configure your "
                                               "shortcuts. Click 'Choose File' to add any file from your system."),
                                this);
    auto* headerRow = new QVBoxLayout;
    headerRow->setContentsMargins(Theme::px(12), Theme::px(8), Theme::px(12), 0);
    headerRow->addWidget(header);
    column->addLayout(headerRow);

    m_grid = new FileGridView(*catalogue, *context.fileDialogs, context.settingsWindow, this);
    column->addWidget(m_grid, 1);

    m_sizeBar = new IconSizeBar(this);
    // Set before the connections exist, so showing the initial scale can't write it back to the
    // view model.
    m_sizeBar->setScale(catalogue->fileIconScale());
    column->addWidget(m_sizeBar);
    connect(m_sizeBar, &IconSizeBar::scaleChanged, catalogue,
            [catalogue](double scale) { catalogue->updateFileIconScale(scale); });
    // The bar is the context object, so Qt drops this connection with it and the lambda never runs
    // on a deleted bar.
    connect(catalogue, &ConfigViewModel::fileIconScaleChanged, m_sizeBar,
            [this, catalogue] { m_sizeBar->setScale(catalogue->fileIconScale()); });
}

} // namespace quorbi
