#pragma once

#include <QPointF>

#include <cstdint>
#include <vector>

namespace quorbi {

// Slots spread evenly on a circle, the first at the start angle. Angles are in degrees and grow
// from the x axis towards the y axis of the caller's coordinates.
class RadialLayout {
public:
    struct Position {
        QPointF point;
        double angle = 0.0;
        int index = 0;
    };

    // No ring holds more slots than this; a larger count keeps its spacing of 360 / count but
    // lists only the first mostPositions slots, so a damaged capacity cannot exhaust memory.
    static constexpr int mostPositions = 1024;

    // The `count` slots of a circle of `radius` around `centre`, in slot order: slot j at
    // startAngle + (360 / count) × j. None for a count below 1.
    static std::vector<Position> positions(std::int64_t count, QPointF centre, double radius, double startAngle);
};

} // namespace quorbi
