#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace quorbi {

// The round remove button a slot shows in edit mode: a grey disc under a circled cross, sized
// from the icon's edge length. The hover progress (0 at rest, 1 hovered; the caller animates it)
// grows the button to 1.1 about its centre and turns the cross red. The caller owns the click.
class DeleteButtonPainter {
public:
    explicit DeleteButtonPainter(qreal iconSize);

    // Edge of the square frame and of the cross: 0.35 x the icon size.
    qreal diameter() const;
    // The grey disc under the cross: 0.85 x the diameter.
    qreal discDiameter() const;
    // The button sits a little right of and above its frame: +0.05 x diameter across, the same up.
    QPointF shift() const;
    // The clickable square at rest when the frame's top-left corner is at the given point.
    QRectF buttonRect(const QPointF& frameTopLeft) const;

    // Growth about the centre: 1 at rest to 1.1 hovered. Progress is clamped to 0..1 (NaN: 0).
    static qreal scale(qreal hoverProgress);
    static QColor discColor(const QPalette& palette);
    static QColor crossColor(const QPalette& palette, qreal hoverProgress);

    // A tinted symbol raster (name, size, colour, device pixel ratio), as Symbols::tinted makes
    // it; a caller that repaints often hands in one that keeps its rasters.
    using SymbolSource = std::function<QImage(const QString&, qreal, const QColor&, qreal)>;

    void paint(QPainter& painter, const QPointF& frameTopLeft, const QPalette& palette, qreal hoverProgress) const;
    void paint(QPainter& painter, const QPointF& frameTopLeft, const QPalette& palette, qreal hoverProgress,
               const SymbolSource& symbols) const;

private:
    qreal m_iconSize;
};

} // namespace quorbi
