#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace quorbi {

// A drop shadow: the shape's silhouette in one colour, softened by a blur of the given radius
// (a Gaussian of standard deviation radius / 2, approximated by three box passes) and drawn
// moved by the offset, under whatever the caller paints next. Drawn at the painter's device pixel
// ratio so it stays smooth on scaled screens. A radius that is not a finite number at or above 0,
// an empty shape or an invalid colour draws nothing; a radius of 0 draws the hard silhouette.
void paintSoftShadow(QPainter& painter, const QPainterPath& shape, qreal blurRadius, const QColor& color,
                     const QPointF& offset);

} // namespace quorbi
