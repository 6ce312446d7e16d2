#pragma once

#include <QImage>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <optional>

namespace quorbi {

// Paints one catalogue tile in its grid cell: the hover fill (or the selected look), the icon or
// its placeholder, the name on at most two lines and, while hovered, the delete button. Sizes are
// points; every size the look scales is multiplied by the displayed icon scale (the stored scale
// clamped, see TileGridMetrics), never by the stored one. The grid view tells the delegate which
// row the pointer is over. The picture comes from the model's Qt::DecorationRole (a QImage);
// `iconImage` may be overridden for a fallback picture (a terminal's icon).
class TileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // What an icon without a picture shows.
    enum class Placeholder {
        roundedSquare, // a grey rounded square (placeholderRadius x scale) with the symbol on it
        symbolOnly, // the symbol alone, in the secondary colour, centred in the icon's square
    };

    // The look of one kind of tile. Defaults are those of the application tile.
    struct Style {
        qreal containerWidth = 80; // the tile's content column
        bool containerScales = true; // the column is containerWidth x scale wide
        qreal iconSide = 64; // the icon's square, x scale
        qreal marginX = 0; // around the column
        qreal marginY = 4;
        qreal spacing = 4; // between icon and name
        qreal namePoints = 11;
        bool nameScales = true; // the name's size and frame follow the scale
        qreal nameFrameHeight = 30;
        qreal iconCornerRadius = 0; // pictures clipped to this radius when positive
        Placeholder placeholder = Placeholder::roundedSquare;
        qreal placeholderRadius = 12; // scaled
        QString placeholderSymbol = QStringLiteral("app.dashed");
        qreal placeholderSymbolPoints = 24;
        bool placeholderSymbolScales = true;
        qreal backgroundRadius = 8;
        bool hasDeleteButton = false; // shown while hovered, at the icon's top-right corner
        bool hasSelectedLook = false; // the model's selectedRole: accent fill at 0.2, 2 pt outline
        qreal dragIconSide = 48; // the drag preview's icon
        bool dragIconScales = false;
    };

    explicit TileDelegate(Style style, QObject* parent = nullptr);

    const Style& style() const { return m_style; }
    // The stored scale; drawing uses TileGridMetrics::displayScale of it.
    void setIconScale(double scale);
    double iconScale() const { return m_iconScale; }
    double displayScale() const;

    void setHoveredRow(int row) { m_hoveredRow = row; }
    int hoveredRow() const { return m_hoveredRow; }

    // The tile's natural size in pixels at the current scale (margins included).
    QSize tileSize() const;
    // The rectangle of the delete button of the tile drawn in `cell`; empty when the style has
    // none. A press inside it is not a click on the tile.
    QRect deleteRect(const QRect& cell) const;
    // The tile's rectangle centred in `cell`.
    QRect tileRect(const QRect& cell) const;

    // The name's font: `base` at the style's size (scaled when the style says so), in the
    // settings look's pixels-for-points.
    QFont nameFont(const QFont& base) const;
    // The name as drawn: at most two lines in the column, broken between words (inside a word
    // only when the word alone is wider than the column), the second line cut with an ellipsis.
    QStringList nameLines(const QString& name, const QFont& base) const;

    // The drag preview of the item: its picture (or a grey rounded square) above its name on one
    // line, on a rounded card with a soft shadow, at the given device pixel ratio.
    QPixmap dragPixmap(const QModelIndex& index, const QPalette& palette, qreal devicePixelRatio) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The item's picture; nothing for the placeholder. The default reads Qt::DecorationRole.
    virtual std::optional<QImage> iconImage(const QModelIndex& index) const;

private:
    Style m_style;
    double m_iconScale = 1.0;
    int m_hoveredRow = -1;
};

} // namespace quorbi
