/*
 * Turns a slot count, centre, radius and start angle into a list of points by stepping the angle
 * evenly.
 */
#include "radial/RadialLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorbi {

std::vector<RadialLayout::Position> RadialLayout::positions(std::int64_t count, QPointF centre, double radius,
                                                            double startAngle)
{
    std::vector<Position> result;
    if (count < 1)
        return result;
    const double step = 360.0 / static_cast<double>(count);
    // Only the list is capped; the step still comes from the full count. A count of 2048 gives
    // steps of about 0.176 degrees, so the 1024 listed slots cover half the circle.
    const int listed = static_cast<int>(std::min<std::int64_t>(count, mostPositions));
    result.reserve(static_cast<std::size_t>(listed));
    for (int j = 0; j < listed; ++j) {
        const double angle = startAngle + step * j;
        const double radians = angle * std::numbers::pi / 180.0;
        result.push_back(
            {{centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians)}, angle, j});
    }
    return result;
}

} // namespace quorbi
