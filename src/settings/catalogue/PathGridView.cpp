/*
 * Joins the tool row, the choose button and the tiles, and turns each change of search text,
 * filter, sort order or shortcuts into a call of refresh, which the subclass supplies. The button
 * likewise leads to the subclass's choose, which can call askForPath to show the dialog. The
 * constructor itself calls neither, as both are pure virtual here.
 */
#include "settings/catalogue/PathGridView.h"

#include "components/GeneralButtonStyle.h"
#include "settings/catalogue/CatalogueToolRow.h"
#include "viewmodels/ConfigViewModel.h"

namespace quorbi {

PathGridView::PathGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs,
                           std::function<QWidget*()> settingsWindow, const Parts& parts, TileListModel* tiles,
                           const QString& chooseLabel, const QString& chooseSymbol, QWidget* parent)
    : CatalogueGridView(viewModel, parts, parent)
    , m_fileDialogs(fileDialogs)
    , m_settingsWindow(std::move(settingsWindow))
{
    makeToolRow();
    m_choose = new GeneralButtonStyle(chooseLabel, chooseSymbol, this);
    m_choose->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    makeContent(tiles);
    layOut(nullptr, m_choose);

    connect(m_toolRow, &CatalogueToolRow::searchTextChanged, this, [this](const QString& text) {
        // The new value is stored first because refresh takes no arguments and has to find it in
        // the member.
        m_searchText = text;
        refresh();
    });
    connect(m_toolRow, &CatalogueToolRow::hideUsedChanged, this, [this](bool hide) {
        m_hideUsed = hide;
        refresh();
    });
    connect(m_toolRow, &CatalogueToolRow::sortOptionChanged, this, [this](SortOption option) {
        m_sortOption = option;
        refresh();
    });
    connect(m_choose, &QAbstractButton::clicked, this, [this] { choose(); });
    connect(&m_viewModel, &ConfigViewModel::shortcutsChanged, this, [this] { refresh(); });
}

TileDelegate::Style PathGridView::tileStyle(const QString& placeholderSymbol)
{
    // Only the icon grows with the scale: at scale 2 it is 128 points wide, while the column stays
    // at 80 and the name at 10 points.
    TileDelegate::Style style;
    style.containerScales = false;
    style.marginX = 4;
    style.marginY = 8;
    style.namePoints = 10;
    style.nameScales = false;
    style.placeholderSymbol = placeholderSymbol;
    style.placeholderSymbolPoints = 17;
    style.placeholderSymbolScales = false;
    style.dragIconScales = true;
    return style;
}

void PathGridView::askForPath(FileDialogRequest request, std::function<void(const QString&)> chosen)
{
    // The window is looked up at each request, so it need not exist when the view is made.
    QWidget* window = m_settingsWindow ? m_settingsWindow() : nullptr;
    if (!window)
        return;
    request.acceptLabel = QStringLiteral("Choose");
    request.canCreateFolders = false;
    request.parent = window;
    m_fileDialogs.show(request, [chosen = std::move(chosen)](std::optional<QString> path) {
        if (path && !path->isEmpty())
            chosen(*path);
    });
}

} // namespace quorbi
