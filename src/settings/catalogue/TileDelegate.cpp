/*
 * Draws grid tiles and drag previews, and works out the rectangles that go with them. A view sets
 * the scale and the hovered row; tileSize derives the tile from the style and the clamped scale,
 * and tileRect places it in the cell. Both paint and deleteRect start from tileRect, so the drawn
 * button and its press area agree. In the same way paint and nameLines share nameFont and the
 * column width. Neither setter repaints or lays out anything, so that is left to the caller.
 */
#include "settings/catalogue/TileDelegate.h"

#include "components/ContinuousCorners.h"
#include "components/SoftShadow.h"
#include "components/Theme.h"
#include "settings/catalogue/TileGridMetrics.h"
#include "settings/catalogue/TileListModel.h"
#include "shared/symbols/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quorbi {

namespace {

// The delete button's side and its shift out of the icon's top-right corner, in points.
constexpr qreal deleteButtonPoints = 18;
constexpr qreal deleteButtonShift = 6;
// The drag preview's name font and its longest line, in points.
constexpr qreal dragNamePoints = 10;
constexpr qreal dragNameMaxWidth = 180;
constexpr qreal dragShadowRadius = 4;

QColor placeholderGray()
{
    QColor gray(Qt::gray);
    gray.setAlphaF(0.3f);
    return gray;
}

// Whole pixels for a length in points that may be fractional after scaling; at least 1.
int pixels(qreal points)
{
    return std::max(Theme::px(points), 1);
}

// `base` at `points`, sized as the rest of the settings look sizes its text (Theme::font), so a
// tile's name is as large as the labels around the grid whatever the screen's DPI; at least 1 px.
QFont sizedFont(QFont base, qreal points)
{
    base.setPixelSize(pixels(points));
    return base;
}

// `text` laid out in `width`, cut after `maxLines` lines with an ellipsis on the last one kept.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before textLength is read, since it decides where the line breaks.
        line.setLineWidth(width);
        // The last line allowed takes all the remaining text, so that eliding it shows where the
        // name was cut; text that fits comes back unchanged.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space left at the break, which would put a centred line off centre.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The glyph is rendered at the device's pixel ratio but placed by its logical size, so it stays
// sharp and centred in the square on a high-density screen.
void drawSymbol(QPainter& painter, const QString& name, qreal points, const QColor& color, const QRectF& square)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage glyph = Symbols::tinted(name, Theme::px(points), color, ratio);
    if (glyph.isNull())
        return;
    const QSizeF size = glyph.deviceIndependentSize();
    painter.drawImage(QPointF(square.center().x() - size.width() / 2, square.center().y() - size.height() / 2), glyph);
}

// The picture fitted into the square with its aspect ratio kept.
QRectF fittedRect(const QSize& imageSize, const QRectF& square)
{
    if (imageSize.isEmpty())
        return square;
    QSizeF size(imageSize);
    // A 200 by 100 picture in a 64 by 64 square becomes 64 by 32, centred with 16 free above and
    // below.
    size.scale(square.size(), Qt::KeepAspectRatio);
    return QRectF(square.center().x() - size.width() / 2, square.center().y() - size.height() / 2, size.width(),
                  size.height());
}

} // namespace

TileDelegate::TileDelegate(Style style, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_style(std::move(style))
{
}

void TileDelegate::setIconScale(double scale)
{
    m_iconScale = scale;
}

double TileDelegate::displayScale() const
{
    return TileGridMetrics::displayScale(m_iconScale);
}

QSize TileDelegate::tileSize() const
{
    // With the default style the tile is 80 by 106 points at scale 1. At scale 1.5 the column is
    // 120 and the height 2 * 4 + 64 * 1.5 + 4 + 45 = 153. The width comes from the column alone,
    // not from the icon.
    const qreal s = displayScale();
    const qreal column = m_style.containerWidth * (m_style.containerScales ? s : 1.0);
    const qreal name = m_style.nameFrameHeight * (m_style.nameScales ? s : 1.0);
    const qreal height = 2 * m_style.marginY + m_style.iconSide * s + m_style.spacing + name;
    return QSize(pixels(column + 2 * m_style.marginX), pixels(height));
}

QRect TileDelegate::tileRect(const QRect& cell) const
{
    const QSize size = tileSize();
    // Centred across the cell but kept at its top, so spare height stays below the tile.
    return QRect(cell.left() + (cell.width() - size.width()) / 2, cell.top(), size.width(), size.height());
}

QRect TileDelegate::deleteRect(const QRect& cell) const
{
    if (!m_style.hasDeleteButton)
        return {};
    const QRect tile = tileRect(cell);
    const int side = pixels(m_style.iconSide * displayScale());
    // QRect::center rounds down for an even width: a tile covering 0 to 79 gives 39, and adding 1
    // gives the true middle, 40. With one pixel per point, default sizes and scale 1, the icon
    // then runs from 8 to 72 and the button from 60 to 78, which is 6 past the icon's right edge.
    const int iconLeft = tile.center().x() + 1 - side / 2;
    const int iconTop = tile.top() + Theme::px(m_style.marginY);
    const int button = pixels(deleteButtonPoints);
    const int shift = Theme::px(deleteButtonShift);
    return QRect(iconLeft + side + shift - button, iconTop - shift, button, button);
}

std::optional<QImage> TileDelegate::iconImage(const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    // A missing decoration and a null image both mean no picture, so paint and dragPixmap need
    // only test the optional.
    if (!decoration.canConvert<QImage>())
        return std::nullopt;
    QImage image = decoration.value<QImage>();
    if (image.isNull())
        return std::nullopt;
    return image;
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& palette = option.palette;
    const qreal s = displayScale();
    const QRect tile = tileRect(option.rect);
    const bool hovered = index.row() == m_hoveredRow;
    const bool selected = m_style.hasSelectedLook && index.data(TileListModel::selectedRole).toBool();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const QPainterPath background = continuousRoundedRect(QRectF(tile), Theme::px(m_style.backgroundRadius));
    // Selection wins over hover, so the two fills are never laid over each other.
    if (selected)
        painter->fillPath(background, Theme::withOpacity(Theme::accent(palette), 0.2));
    else if (hovered)
        painter->fillPath(background, Theme::withOpacity(Theme::secondary(palette), 0.1));
    if (!selected && (option.state & QStyle::State_HasFocus)) {
        // Keyboard focus: a thin accent outline, so arrow-key moves are visible.
        painter->strokePath(
            continuousRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), Theme::px(m_style.backgroundRadius)),
            QPen(Theme::withOpacity(Theme::accent(palette), 0.6), 1));
    }
    if (selected) {
        // At one pixel per point the path is moved in by half the pen's width, so the stroke stays
        // inside the tile.
        QPen outline(Theme::accent(palette), Theme::px(2));
        painter->strokePath(
            continuousRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), Theme::px(m_style.backgroundRadius)), outline);
    }

    // Icon: centred at the top of the column; a scaled icon may be wider than the column.
    const qreal side = m_style.iconSide * s;
    const QRectF square(tile.center().x() + 1 - Theme::px(side) / 2.0, tile.top() + Theme::px(m_style.marginY),
                        Theme::px(side), Theme::px(side));
    if (const std::optional<QImage> image = iconImage(index)) {
        const QRectF target = fittedRect(image->size(), square);
        if (m_style.iconCornerRadius > 0) {
            // The inner save and restore confine the clip to the picture; otherwise it would also
            // cut off the name and the button.
            painter->save();
            painter->setClipPath(continuousRoundedRect(target, Theme::px(m_style.iconCornerRadius)));
            painter->drawImage(target, *image);
            painter->restore();
        } else {
            painter->drawImage(target, *image);
        }
    } else {
        const qreal symbolPoints = m_style.placeholderSymbolPoints * (m_style.placeholderSymbolScales ? s : 1.0);
        if (m_style.placeholder == Placeholder::roundedSquare) {
            painter->fillPath(continuousRoundedRect(square, Theme::px(m_style.placeholderRadius * s)),
                              placeholderGray());
            drawSymbol(*painter, m_style.placeholderSymbol, symbolPoints, QColor(Qt::gray), square);
        } else {
            drawSymbol(*painter, m_style.placeholderSymbol, symbolPoints, Theme::secondary(palette), square);
        }
    }

    // Name: at most two lines, centred in its frame under the icon.
    const qreal column = m_style.containerWidth * (m_style.containerScales ? s : 1.0);
    const qreal nameHeight = m_style.nameFrameHeight * (m_style.nameScales ? s : 1.0);
    const QFont font = nameFont(option.font);
    const QRectF nameFrame(tile.center().x() + 1 - Theme::px(column) / 2.0,
                           square.bottom() + Theme::px(m_style.spacing), Theme::px(column), Theme::px(nameHeight));
    // The lines are wrapped to the same column width that nameFrame has, so they fit across it.
    const QStringList lines = nameLines(index.data(Qt::DisplayRole).toString(), option.font);
    painter->setFont(font);
    painter->setPen(Theme::primary(palette));
    const QFontMetricsF metrics(font);
    const qreal textHeight = lines.size() * metrics.lineSpacing();
    qreal y = nameFrame.top() + std::max(0.0, (nameFrame.height() - textHeight) / 2);
    for (const QString& line : lines) {
        painter->drawText(QRectF(nameFrame.left(), y, nameFrame.width(), metrics.lineSpacing()),
                          Qt::AlignHCenter | Qt::AlignTop, line);
        y += metrics.lineSpacing();
    }

    if (m_style.hasDeleteButton && hovered) {
        const QRectF button = deleteRect(option.rect);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::Window));
        painter->drawEllipse(button.adjusted(1, 1, -1, -1));
        drawSymbol(*painter, QStringLiteral("xmark.circle.fill"), 16, QColor(Qt::red), button);
    }
    painter->restore();
}

QFont TileDelegate::nameFont(const QFont& base) const
{
    return sizedFont(base, m_style.namePoints * (m_style.nameScales ? displayScale() : 1.0));
}

QStringList TileDelegate::nameLines(const QString& name, const QFont& base) const
{
    const qreal column = m_style.containerWidth * (m_style.containerScales ? displayScale() : 1.0);
    return wrappedLines(name, nameFont(base), Theme::px(column), 2);
}

QSize TileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Each tile has the same size; neither the name nor the index changes it.
    return tileSize();
}

QPixmap TileDelegate::dragPixmap(const QModelIndex& index, const QPalette& palette, qreal devicePixelRatio) const
{
    // A ratio that is zero, negative, infinite or NaN becomes 1, as it would otherwise give a
    // pixmap with no usable size.
    const qreal ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qreal side = Theme::px(m_style.dragIconSide * (m_style.dragIconScales ? displayScale() : 1.0));
    const QFont font = sizedFont(QFont(), dragNamePoints);
    const QFontMetricsF metrics(font);
    const QString name =
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, Theme::px(dragNameMaxWidth));
    const qreal margin = Theme::px(8);
    // This is the room left on each side for the shadow, which spreads past the card and would be
    // cut at the pixmap's edge.
    const qreal shadow = Theme::px(dragShadowRadius) * 2;
    const qreal contentWidth = std::max(side, std::ceil(metrics.horizontalAdvance(name)));
    const QSizeF card(contentWidth + 2 * margin, side + Theme::px(4) + metrics.height() + 2 * margin);
    // At one pixel per point, an icon of 48 and a name 30 wide and 12 high make a card of 64 by
    // 80. With 8 for the shadow on each side the pixmap is 80 by 96, or 160 by 192 device pixels
    // at a ratio of 2.
    const QSize logical(static_cast<int>(std::ceil(card.width() + 2 * shadow)),
                        static_cast<int>(std::ceil(card.height() + 2 * shadow)));

    QPixmap pixmap(logical * ratio);
    // From here on the painter works in logical units, so the sizes above need no scaling by the
    // ratio.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF cardRect(QPointF(shadow, shadow), card);
    const QPainterPath shape = continuousRoundedRect(cardRect, Theme::px(8));
    paintSoftShadow(painter, shape, Theme::px(dragShadowRadius), QColor(0, 0, 0, 80), QPointF());
    painter.fillPath(shape, palette.color(QPalette::Base));

    const QRectF square(cardRect.center().x() - side / 2, cardRect.top() + margin, side, side);
    if (const std::optional<QImage> image = iconImage(index))
        painter.drawImage(fittedRect(image->size(), square), *image);
    else
        painter.fillPath(continuousRoundedRect(square, Theme::px(12)), placeholderGray());
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(cardRect.left() + margin, square.bottom() + Theme::px(4), contentWidth, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, name);
    // The painter has to release the pixmap before it is handed to the caller.
    painter.end();
    return pixmap;
}

} // namespace quorbi
