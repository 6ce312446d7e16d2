/*
 * Builds and drives the widgets that the catalogue grids share, with their differences passed in
 * as Parts. The constructor makes no widgets, so a subclass has to call makeToolRow and
 * makeContent before layOut, which places the widgets those two create. From then on showCount
 * fills the label, and showLoading or showResult picks the visible page of the stack.
 */
#include "settings/catalogue/CatalogueGridView.h"

#include "components/LoadingIndicator.h"
#include "components/Theme.h"
#include "settings/catalogue/CatalogueToolRow.h"
#include "settings/catalogue/TileEmptyState.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/catalogue/TileListModel.h"
#include "viewmodels/ConfigViewModel.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorbi {

// `parts` is copied, so a temporary will do, but the view model is held by reference and must
// outlive the view's use of it.
CatalogueGridView::CatalogueGridView(ConfigViewModel& viewModel, const Parts& parts, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_parts(parts)
{
}

void CatalogueGridView::makeToolRow()
{
    m_toolRow = new CatalogueToolRow(this);
}

void CatalogueGridView::makeContent(TileListModel* tiles)
{
    m_count = new QLabel(this);
    m_count->setFont(Theme::font(this, 10));
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_count->setPalette(countPalette);

    m_loading = new LoadingIndicator(m_parts.loadingText, this);
    m_empty = new TileEmptyState(m_parts.emptySymbol, 48, this);
    // A Qt item view does not own its model, so the widget adopts it as a child and deletes it
    // along with itself.
    tiles->setParent(this);
    m_grid = new TileGridView(TileGridKind::catalogue, new TileDelegate(m_parts.style), this);
    m_grid->setModel(tiles);
    m_grid->setAccessibleName(m_parts.accessibleName);
    m_content = new QStackedWidget(this);
    m_content->addWidget(m_loading);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_grid);

    // Both member pointers default to null in Parts and are used here, so a subclass must set them
    // before calling this.
    const auto iconScale = m_parts.iconScale;
    connect(&m_viewModel, m_parts.iconScaleChanged, this,
            [this, iconScale] { m_grid->setIconScale((m_viewModel.*iconScale)()); });
    // The signal covers later changes only; the current scale has to be applied once by hand.
    m_grid->setIconScale((m_viewModel.*iconScale)());
}

void CatalogueGridView::layOut(QWidget* aboveTools, QWidget* besideCount)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));
    if (aboveTools) {
        auto* aboveRow = new QVBoxLayout;
        aboveRow->setContentsMargins(Theme::px(16), 0, Theme::px(16), 0);
        aboveRow->addWidget(aboveTools);
        column->addLayout(aboveRow);
    }
    // The tool row sets its own side margins, so it goes in directly, while the rows around it get
    // the same inset from a nested layout.
    column->addWidget(m_toolRow);
    auto* countRow = new QVBoxLayout;
    countRow->setContentsMargins(Theme::px(16), 0, Theme::px(16), 0);
    countRow->setSpacing(Theme::px(12));
    if (besideCount)
        countRow->addWidget(besideCount);
    countRow->addWidget(m_count);
    column->addLayout(countRow);
    // The stretch factor hands the spare height to the stack, so the rows above keep their natural
    // height.
    column->addWidget(m_content, 1);
}

void CatalogueGridView::showCount(std::size_t count)
{
    m_count->setText(QString::number(count) + QLatin1Char(' ') + m_parts.countNoun);
}

void CatalogueGridView::showLoading()
{
    m_content->setCurrentWidget(m_loading);
}

void CatalogueGridView::showResult(bool empty, bool searching)
{
    // With tiles to show, `searching` plays no part; it only picks the wording of the empty state.
    if (!empty) {
        m_content->setCurrentWidget(m_grid);
        return;
    }
    m_empty->setText(searching ? QStringLiteral("No matching ") + m_parts.itemNoun
                               : QStringLiteral("No ") + m_parts.itemNoun + QStringLiteral(" found"));
    m_content->setCurrentWidget(m_empty);
}

} // namespace quorbi
