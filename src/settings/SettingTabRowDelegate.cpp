/*
 * Measures and paints the sidebar rows with one shared set of sizes. The height includes the gap
 * between rows, and painting takes half of it off at the top and bottom, so measuring and painting
 * must change together. The tab comes from the row's tabRole data, the hover state from the list
 * view that owns the delegate.
 */
#include "settings/SettingTabRowDelegate.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "settings/HoverListView.h"
#include "settings/SettingTabTile.h"

#include <QPainter>

namespace quorbi {

namespace {

// Unscaled sizes: each use passes through Theme::px or Theme::font.
constexpr qreal tileSide = 26;
constexpr qreal verticalPadding = 5;
constexpr qreal sidePadding = 8;
constexpr qreal spacing = 10;
constexpr qreal titlePoints = 15;

} // namespace

SettingTabRowDelegate::SettingTabRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize SettingTabRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    const QFontMetrics metrics(Theme::font(option.widget, titlePoints));
    const int content = std::max(Theme::px(tileSide), metrics.height());
    // The taller of tile and title decides. With an unscaled tile of 26 and a lower font, the row
    // is 26 + 2 * 5 + 2 = 38 high, of which paint fills 36.
    return {option.rect.width(), content + 2 * Theme::px(verticalPadding) + rowGap};
}

void SettingTabRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto tab = static_cast<SettingTab>(index.data(tabRole).toInt());
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    // In a view of another class the cast gives null and no row counts as hovered.
    const auto* list = qobject_cast<const HoverListView*>(option.widget);
    const bool hovered = list && list->hoveredRow() == index.row();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The gap between rows stays empty.
    const QRectF row = QRectF(option.rect).adjusted(0, rowGap / 2.0, 0, -rowGap / 2.0);
    QColor fill = Qt::transparent;
    if (selected)
        fill = Theme::accent(palette);
    else if (hovered)
        fill = Theme::withOpacity(Theme::primary(palette), 0.08);
    if (fill.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawPath(continuousRoundedRect(row, 6));
    }

    const qreal side = Theme::px(tileSide);
    const QRectF tile(row.left() + Theme::px(sidePadding), row.center().y() - side / 2, side, side);
    SettingTabTile::paint(*painter, tile, tab, 6, 15);

    // Unscaled, in a row from 0 to 200, the tile spans 8 to 34 and the title 44 to 192.
    const qreal textLeft = tile.right() + Theme::px(spacing);
    const QRectF textRect(textLeft, row.top(), row.right() - Theme::px(sidePadding) - textLeft, row.height());
    painter->setFont(Theme::font(option.widget, titlePoints));
    painter->setPen(selected ? QColor(Qt::white) : Theme::primary(palette));
    // The metrics are those of the painter's current font, so the font has to be set before the
    // title is shortened.
    const QString title = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                            static_cast<int>(textRect.width()));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->restore();
}

} // namespace quorbi
