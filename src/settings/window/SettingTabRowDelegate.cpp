/*
 * Keeps two strengths per row, selected and hovered, and blends the row's colours from them while
 * painting. setRowStates compares the new rows with the old ones and has moveRow start a fade for
 * those involved; paint then reads the current strengths through selectionStrength and
 * hoverStrength. A row without a record is drawn straight from the selected and hovered row
 * numbers, which also covers running without an engine. The delegate itself asks for no repaint.
 */
#include "settings/window/SettingTabRowDelegate.h"

#include "components/AnimatedValue.h"
#include "components/AnimationEngine.h"
#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "settings/window/SettingTabTile.h"

#include <QPainter>

namespace quorbi {

namespace {

constexpr qreal tileSide = 26;
constexpr qreal verticalPadding = 5;
constexpr qreal sidePadding = 8;
constexpr qreal spacing = 10;
constexpr qreal titlePoints = 15;
constexpr qreal focusRingWidth = 2;

} // namespace

SettingTabRowDelegate::SettingTabRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

SettingTabRowDelegate::~SettingTabRowDelegate() = default;

void SettingTabRowDelegate::setAnimationEngine(AnimationEngine* engine)
{
    // The records hold values built on the previous engine, so they go before it is replaced.
    // Fades in progress end at once, and the strengths fall back to 0 or 1.
    m_rows.clear();
    m_engine = engine;
}

void SettingTabRowDelegate::setRowStates(int selectedRow, int hoveredRow)
{
    // Saved before the members are overwritten, because moveRow takes its targets from the members
    // and its starting points from these.
    const int previousSelected = m_selectedRow;
    const int previousHovered = m_hoveredRow;
    m_selectedRow = selectedRow;
    m_hoveredRow = hoveredRow;
    if (!m_placed) {
        // The window opens on its tab already chosen: nothing to fade in.
        m_placed = true;
        return;
    }
    // A row may occur more than once, which is harmless since a repeat finds its targets already
    // set. Selecting row 4 while it is hovered and row 2 was selected visits 2, 4, 4, 4: row 2
    // fades its selection to 0, row 4 fades its own to 1 and keeps its hover at 1.
    for (const int row : {previousSelected, selectedRow, previousHovered, hoveredRow}) {
        if (row >= 0)
            moveRow(row, row == previousSelected, row == previousHovered);
    }
}

void SettingTabRowDelegate::moveRow(int row, bool wasSelected, bool wasHovered)
{
    if (!m_engine)
        return;
    auto [it, added] = m_rows.try_emplace(row);
    RowFills& fills = it->second;
    if (added) {
        // A row seen for the first time leaves from where it stood before this change.
        fills.selection = std::make_unique<AnimatedValue>(*m_engine, wasSelected ? 1.0 : 0.0);
        fills.hover = std::make_unique<AnimatedValue>(*m_engine, wasHovered ? 1.0 : 0.0);
    }
    const AnimationCurve curve = AnimationCurve::easeInOut(transitionSeconds);
    const double selection = row == m_selectedRow ? 1.0 : 0.0;
    const double hover = row == m_hoveredRow ? 1.0 : 0.0;
    // Starting a fade only for a new target leaves one already under way to the same value
    // undisturbed.
    if (fills.selection->target() != selection)
        fills.selection->animateTo(selection, curve);
    if (fills.hover->target() != hover)
        fills.hover->animateTo(hover, curve);
}

// Gives the animated value where the row has a record, otherwise 1 for the selected row and 0 for
// others. hoverStrength works the same way for the hovered row.
double SettingTabRowDelegate::selectionStrength(int row) const
{
    const auto it = m_rows.find(row);
    if (it == m_rows.end())
        return row == m_selectedRow ? 1.0 : 0.0;
    return it->second.selection->value();
}

double SettingTabRowDelegate::hoverStrength(int row) const
{
    const auto it = m_rows.find(row);
    if (it == m_rows.end())
        return row == m_hoveredRow ? 1.0 : 0.0;
    return it->second.hover->value();
}

QSize SettingTabRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    const QFontMetrics metrics(Theme::font(option.widget, titlePoints));
    // The taller of tile and title sets the height. With px one to one and a title no taller than
    // 26, the row takes 26 + 10 + 2 = 38, the last 2 being the gap that paint leaves empty.
    const int content = std::max(Theme::px(tileSide), metrics.height());
    return {option.rect.width(), content + 2 * Theme::px(verticalPadding) + rowGap};
}

void SettingTabRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto tab = static_cast<SettingTab>(index.data(tabRole).toInt());
    const QPalette& palette = option.palette;
    const double selection = selectionStrength(index.row());
    const double hover = hoverStrength(index.row());

    // The view uses one painter for many rows, so pen, brush, font and hints are restored at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The gap between rows stays empty.
    const QRectF row = QRectF(option.rect).adjusted(0, rowGap / 2.0, 0, -rowGap / 2.0);
    // Selection wins over hover: the hover tint fades under the accent as it comes in.
    const QColor hoverFill = Theme::withOpacity(Theme::primary(palette), 0.08 * hover);
    // The hover tint's opacity follows its strength: halfway through the fade it is 0.04.
    const QColor fill = Theme::mixed(hoverFill, Theme::accent(palette), selection);
    if (fill.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawPath(continuousRoundedRect(row, 6));
    }

    if (option.state & QStyle::State_HasFocus) {
        // The list has the keyboard: a ring inside the current row shows where the arrow keys
        // act, in the accent on a plain row and near-white over the accent of the selected one.
        const QColor ring = Theme::mixed(Theme::accent(palette), QColor(255, 255, 255, 230), selection);
        const qreal width = Theme::px(focusRingWidth);
        painter->setPen(QPen(ring, width));
        painter->setBrush(Qt::NoBrush);
        // The stroke is centred on its path. A ring 2 wide is inset by 1.5, so its outer edge
        // stays 0.5 inside the row, and the radius drops from 6 to 5 to follow the corner.
        painter->drawPath(continuousRoundedRect(
            row.adjusted(width / 2 + 0.5, width / 2 + 0.5, -width / 2 - 0.5, -width / 2 - 0.5), 6 - width / 2));
    }

    const qreal side = Theme::px(tileSide);
    const QRectF tile(row.left() + Theme::px(sidePadding), row.center().y() - side / 2, side, side);
    SettingTabTile::paint(*painter, tile, tab, 6, 15);

    const qreal textLeft = tile.right() + Theme::px(spacing);
    // The title gets what remains between tile and right padding: in a row 200 wide starting at 0,
    // the tile ends at 34 and the text runs from 44 to 192.
    const QRectF textRect(textLeft, row.top(), row.right() - Theme::px(sidePadding) - textLeft, row.height());
    painter->setFont(Theme::font(option.widget, titlePoints));
    painter->setPen(Theme::mixed(Theme::primary(palette), QColor(Qt::white), selection));
    // Measured with the painter's metrics, so the font has to be set first.
    const QString title = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                            static_cast<int>(textRect.width()));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->restore();
}

} // namespace quorbi
