/*
 * Finds the ring slot nearest to a point in two steps. The first measures the straight-line
 * distance to the slots of each visible ring that has a positive capacity; nearestOf then picks
 * one from the collected list. Nothing is kept between calls, so the result depends on the
 * arguments alone.
 */
#include "radial/RadialPositionCalculator.h"

#include "radial/RadialLayout.h"

#include "model/Ring.h"

#include <cmath>

namespace quorbi {

std::optional<SlotAddress>
RadialPositionCalculator::findNearestPosition(QPointF point, const std::vector<std::shared_ptr<Ring>>& rings,
                                              const RadiusFunction& radiusFor, QPointF centre, double baseRadius,
                                              double radiusIncrement)
{
    std::vector<PositionCandidate> candidates;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const Ring& ring = *rings[k];
        if (!ring.isVisible())
            continue;
        const std::int64_t index = ring.index();
        // With a base radius of 100 and an increment of 60, the third ring lies at 220 even when
        // the second is hidden.
        const double radius = radiusFor ? radiusFor(index) : baseRadius + static_cast<double>(k) * radiusIncrement;
        const std::int64_t capacity = ring.maxCapacity();
        if (capacity <= 0)
            continue;
        for (const RadialLayout::Position& position :
             RadialLayout::positions(capacity, centre, radius, ring.startAngle())) {
            const double dx = point.x() - position.point.x();
            const double dy = point.y() - position.point.y();
            const double distance = std::sqrt(dx * dx + dy * dy);
            candidates.push_back({index, position.index, distance, position.point});
        }
    }
    return nearestOf(candidates);
}

std::optional<SlotAddress> RadialPositionCalculator::nearestOf(const std::vector<PositionCandidate>& candidates)
{
    const PositionCandidate* nearest = nullptr;
    for (const PositionCandidate& candidate : candidates) {
        // Every comparison with NaN is false, so a NaN taken first would never be replaced by a
        // real distance.
        if (std::isnan(candidate.distance))
            continue;
        if (!nearest || candidate.distance < nearest->distance)
            nearest = &candidate;
    }
    if (!nearest || !(nearest->distance < cutOffDistance))
        return std::nullopt;
    return SlotAddress{nearest->ringIndex, nearest->positionInRing};
}

} // namespace quorbi
