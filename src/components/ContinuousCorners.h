#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quorbi {

// A rounded rectangle with continuous corners: each corner eases out of its edges with one cubic
// curve that starts further along the edge than a circular arc would (about 1.53 x radius) and
// passes the corner's diagonal where the arc of that radius does. The radius is clamped to half the
// shorter side; where the edges leave no room for the longer reach the corner becomes the plain
// circular arc. A radius that is not a positive number, or a rectangle with no area or with a
// non-finite coordinate, gives the plain rectangle.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

} // namespace quorbi
