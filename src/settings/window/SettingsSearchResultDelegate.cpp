/*
 * Draws one search result by hand and tells the list how tall such a row is. Painting keeps no
 * state of its own: the tab, section and name come from the index's roles, and hover and focus are
 * asked of the list that is being painted. sizeHint and paint share the same constants and fonts,
 * so a change to the layout in one has to be made in the other as well.
 */
#include "settings/window/SettingsSearchResultDelegate.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "settings/window/HoverListView.h"
#include "settings/window/SettingTabTile.h"
#include "shared/symbols/Symbols.h"
#include "viewmodels/SettingTab.h"

#include <QPaintDevice>
#include <QPainter>

namespace quorbi {

namespace {

// Sizes before scaling: lengths pass through Theme::px and point sizes through Theme::font where
// they are used, while chevronSize is used as it stands.
constexpr qreal tileSide = 22;
constexpr qreal verticalPadding = 5;
constexpr qreal sidePadding = 8;
constexpr qreal spacing = 10;
constexpr qreal labelPoints = 12;
constexpr qreal detailPoints = 10;
constexpr qreal chevronSize = 8;

} // namespace

SettingsSearchResultDelegate::SettingsSearchResultDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// The taller of tile and text block sets the height. With no scaling and line heights of 15 and
// 12, the text needs 15 + 1 + 12 = 28, more than the tile's 22, so the row is 28 + 10 + 2 = 40
// high.
QSize SettingsSearchResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    const QFontMetrics label(Theme::font(option.widget, labelPoints));
    const QFontMetrics detail(Theme::font(option.widget, detailPoints));
    const int content = std::max(Theme::px(tileSide), label.height() + 1 + detail.height());
    return {option.rect.width(), content + 2 * Theme::px(verticalPadding) + rowGap};
}

void SettingsSearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const auto tab = static_cast<SettingTab>(index.data(tabRole).toInt());
    const QString section = index.data(sectionRole).toString();
    const QPalette& palette = option.palette;
    // For a widget of another class the cast gives null, and the row is then drawn without any
    // highlight.
    const auto* list = qobject_cast<const HoverListView*>(option.widget);
    const bool hovered = list && list->hoveredRow() == index.row();
    const bool focusedCurrent = list && list->hasFocus() && list->currentIndex() == index;

    // The painter is shared with the rows drawn after this one, so its pen, brush, font and hints
    // are restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the gap is taken off above and half below, which leaves rowGap between the fills of two
    // neighbouring rows.
    const QRectF row = QRectF(option.rect).adjusted(0, rowGap / 2.0, 0, -rowGap / 2.0);
    if (hovered || focusedCurrent) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::withOpacity(Theme::accent(palette), 0.10));
        painter->drawPath(continuousRoundedRect(row, 6));
    }

    const qreal side = Theme::px(tileSide);
    const QRectF tile(row.left() + Theme::px(sidePadding), row.center().y() - side / 2, side, side);
    SettingTabTile::paint(*painter, tile, tab, 5, 11);

    const QFont labelFont = Theme::font(option.widget, labelPoints);
    const QFont detailFont = Theme::font(option.widget, detailPoints);
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF detailMetrics(detailFont);
    const qreal left = tile.right() + Theme::px(spacing);
    const qreal right = row.right() - Theme::px(sidePadding);
    // The same sum as in sizeHint, centred in the row so that the text lines up with the tile
    // beside it.
    const qreal blockHeight = labelMetrics.height() + 1 + detailMetrics.height();
    const qreal top = row.center().y() - blockHeight / 2;

    painter->setFont(labelFont);
    painter->setPen(Theme::primary(palette));
    const QRectF labelRect(left, top, right - left, labelMetrics.height());
    painter->drawText(
        labelRect, Qt::AlignLeft | Qt::AlignVCenter,
        labelMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, labelRect.width()));

    const QColor secondary = Theme::secondary(palette);
    painter->setFont(detailFont);
    painter->setPen(secondary);
    // `x` moves right as each piece of the second line is placed: title, chevron, then section.
    // The title is drawn in full; it is the section that is shortened to the room left over.
    qreal x = left;
    const qreal detailTop = labelRect.bottom() + 1;
    const QString title = rawValue(tab);
    const qreal titleWidth = detailMetrics.horizontalAdvance(title);
    painter->drawText(QRectF(x, detailTop, titleWidth + 1, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      title);
    x += titleWidth + Theme::px(3);
    if (!section.isEmpty()) {
        // The symbol is rendered for the pixel ratio of the device painted on, or for 1 when the
        // painter has no device.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QImage chevron =
            Symbols::tinted(QStringLiteral("chevron.right"), chevronSize, Theme::withOpacity(secondary, 0.6), ratio);
        if (!chevron.isNull())
            painter->drawImage(
                QRectF(x, detailTop + (detailMetrics.height() - chevronSize) / 2, chevronSize, chevronSize), chevron);
        // Advances even when the chevron image is missing, so the section stays in the same place.
        x += chevronSize + Theme::px(3);
        // A long title can push `x` past the right edge; the width is then held at 0 instead of
        // going negative.
        painter->drawText(QRectF(x, detailTop, std::max<qreal>(0, right - x), detailMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          detailMetrics.elidedText(section, Qt::ElideRight, std::max<qreal>(0, right - x)));
    }
    painter->restore();
}

} // namespace quorbi
