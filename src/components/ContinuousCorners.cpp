#include "components/ContinuousCorners.h"

#include <algorithm>
#include <cmath>

namespace quorbi {

namespace {

// How far along each edge a corner starts, in radii.
constexpr qreal reachPerRadius = 1.528665;
// How far a circular arc of radius r passes from the corner on each axis at the diagonal: r(1 - 1/sqrt 2).
constexpr qreal arcInsetPerRadius = 0.2928932;

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (!isFinite(rect) || rect.width() <= 0 || rect.height() <= 0 || !std::isfinite(radius) || radius <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal halfShorter = std::min(rect.width(), rect.height()) / 2;
    const qreal r = std::min(radius, halfShorter);
    const qreal reach = std::min(reachPerRadius * r, halfShorter);
    // Control points at this fraction of the reach from the corner put the curve's midpoint
    // (1 + 3c) / 8 of the reach from the corner, where the arc of radius r passes. With reach = r
    // this is the usual circular-arc constant (0.4477 from the corner).
    const qreal c = (8 * arcInsetPerRadius * r / reach - 1) / 3;
    const qreal inset = reach * c;

    const qreal l = rect.left();
    const qreal t = rect.top();
    const qreal rt = rect.right();
    const qreal b = rect.bottom();
    path.moveTo(l + reach, t);
    path.lineTo(rt - reach, t);
    path.cubicTo(rt - inset, t, rt, t + inset, rt, t + reach);
    path.lineTo(rt, b - reach);
    path.cubicTo(rt, b - inset, rt - inset, b, rt - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + inset, b, l, b - inset, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + inset, l + inset, t, l + reach, t);
    path.closeSubpath();
    return path;
}

} // namespace quorbi
