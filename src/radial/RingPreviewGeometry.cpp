/*
 * Turns the ring list into the lengths and points the preview draws with, and turns a click back
 * into a ring. The functions keep no state, and the radius from previewRingRadius() is the shared
 * basis: the preview height and the hit test both build on it, so a circle is hit at the radius
 * the height was made for. Rings are looked up by their index value, while their distance from the
 * centre follows from their position in the list. Null entries in a list are tolerated throughout.
 */
#include "radial/RingPreviewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorbi {

std::shared_ptr<Ring> RingPreviewGeometry::ringWithIndex(const RingList& rings, std::int64_t index)
{
    for (const std::shared_ptr<Ring>& ring : rings) {
        if (ring && ring->index() == index)
            return ring;
    }
    return nullptr;
}

ShortcutList RingPreviewGeometry::entriesOf(const ShortcutList& shortcuts, std::int64_t ringIndex)
{
    ShortcutList entries;
    for (const std::shared_ptr<Shortcut>& shortcut : shortcuts) {
        if (shortcut && shortcut->ringIndex() == ringIndex)
            entries.append(shortcut);
    }
    return entries;
}

double RingPreviewGeometry::previewRingRadius(const RingList& rings, std::int64_t index)
{
    // Stays at -1 for an index no ring has; the summing loop below then does not run and the
    // innermost radius is returned.
    qsizetype position = -1;
    for (qsizetype i = 0; i < rings.size(); ++i) {
        if (rings[i] && rings[i]->index() == index) {
            position = i;
            break;
        }
    }
    double radius = innermostRadius;
    for (qsizetype i = 1; i <= position; ++i)
        radius += ringStep * (rings[i] ? rings[i]->spacing().value_or(1.0) : 1.0);
    return radius;
}

double RingPreviewGeometry::previewHeight(const RingList& rings)
{
    std::optional<std::int64_t> largest;
    for (const std::shared_ptr<Ring>& ring : rings) {
        if (ring && (!largest || ring->index() > *largest))
            largest = ring->index();
    }
    // Without this check the dereference below would read an empty optional. A largest-index ring
    // at radius 115 gives 260, while one at 70 gives 170 and is raised to 200.
    if (!largest)
        return minimumHeight;
    return std::max(minimumHeight, 2.0 * previewRingRadius(rings, *largest) + 30.0);
}

int RingPreviewGeometry::previewHeightInPoints(const RingList& rings)
{
    // Far beyond any real preview, well within what a layout takes.
    constexpr double largest = 100000.0;
    // The checks come before the cast because converting a non-finite or too large double to int
    // is undefined.
    const double height = std::ceil(previewHeight(rings));
    if (!std::isfinite(height) || height < minimumHeight || height > largest)
        return static_cast<int>(minimumHeight);
    return static_cast<int>(height);
}

QList<QPointF> RingPreviewGeometry::dotCentres(double startAngle, qsizetype entryCount, const QPointF& centre,
                                               double radius)
{
    QList<QPointF> centres;
    // Also keeps the division below away from a zero count.
    if (entryCount <= 0)
        return centres;
    centres.reserve(entryCount);
    const double step = 360.0 / static_cast<double>(entryCount);
    for (qsizetype i = 0; i < entryCount; ++i) {
        // The 90 degrees move the zero angle from the right-hand side to the top. With four
        // entries and a start angle of 0 the dots lie at -90, 0, 90 and 180 degrees: top, right,
        // bottom, left.
        const double theta = (startAngle + step * static_cast<double>(i) - 90.0) * std::numbers::pi / 180.0;
        centres.append(QPointF(centre.x() + radius * std::cos(theta), centre.y() + radius * std::sin(theta)));
    }
    return centres;
}

QPointF RingPreviewGeometry::captionCentre(const QPointF& centre, double radius)
{
    return QPointF(centre.x(), centre.y() - radius - captionGap);
}

std::optional<std::int64_t> RingPreviewGeometry::ringAt(const RingList& rings, const QSizeF& area, const QPointF& point)
{
    const QPointF centre(area.width() / 2.0, area.height() / 2.0);
    const double distance = std::hypot(point.x() - centre.x(), point.y() - centre.y());
    const double reach = std::min(area.width(), area.height()) / 2.0;
    // Written as a negated comparison so that a distance that is not a number is rejected too.
    if (!(distance <= reach))
        return std::nullopt;

    std::optional<std::int64_t> chosen;
    double chosenRadius = 0.0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const std::shared_ptr<Ring>& ring : rings) {
        if (!ring)
            continue;
        // Rings sharing an index get the radius of the first of them, so they tie here and the
        // first one stays chosen.
        const double radius = previewRingRadius(rings, ring->index());
        const double gap = std::abs(distance - radius);
        // Strictly nearer, or as near and further in: the list order decides only for one circle.
        if (gap < nearest || (gap == nearest && radius < chosenRadius)) {
            chosen = ring->index();
            chosenRadius = radius;
            nearest = gap;
        }
    }
    return chosen;
}

} // namespace quorbi
