#pragma once

#include "radial/SlotAddress.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

class Ring;

// The slot nearest to a point, over every slot of the given rings, occupied or not.
class RadialPositionCalculator {
public:
    struct PositionCandidate {
        std::int64_t ringIndex = 0;
        std::int64_t positionInRing = 0;
        double distance = 0.0;
        QPointF point;
    };

    // A ring's radius by its `index`.
    using RadiusFunction = std::function<double(std::int64_t ringIndex)>;

    // A slot this far from the point or farther is not taken.
    static constexpr double cutOffDistance = 150.0;

    // Walks `rings` in order, skipping invisible ones (they still count for the place k) and
    // those without slots; ring k's radius is radiusFor(index) when given, else
    // baseRadius + k × radiusIncrement. Nothing when no slot is nearer than the cut-off.
    static std::optional<SlotAddress> findNearestPosition(QPointF point,
                                                          const std::vector<std::shared_ptr<Ring>>& rings,
                                                          const RadiusFunction& radiusFor, QPointF centre,
                                                          double baseRadius, double radiusIncrement);

    // The choice among candidates in search order: the first of the smallest distance (a later
    // one wins only when strictly nearer), if nearer than the cut-off. A candidate whose distance
    // is not a number (a slot that cannot be drawn) is passed over.
    static std::optional<SlotAddress> nearestOf(const std::vector<PositionCandidate>& candidates);
};

} // namespace quorbi
