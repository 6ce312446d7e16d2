/*
 * Works out where the ring panel goes and how large it is, from ring metrics, screen geometry and
 * the pointer alone. A side comes from windowSize, windowOrigin picks a centre and hands it to
 * frameAround, and needsResize tells whether a new side is worth applying. The two pixel functions
 * bring the resulting doubles into int range. Nothing is stored between calls, so they can be used
 * in any order.
 */
#include "radial/PanelGeometry.h"

#include "model/Ring.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorbi {

namespace {

constexpr double smallestSidePerUnit = 500.0;
constexpr double marginPerUnit = 80.0;

} // namespace

double PanelGeometry::windowSize(const RingMetrics& metrics, const std::vector<std::shared_ptr<Ring>>& rings)
{
    const double scale = metrics.effectiveScale();
    const double smallest = smallestSidePerUnit * scale;
    if (rings.empty())
        return smallest;

    const double step = metrics.ringStep();
    double radius = metrics.baseRadius();
    double iconExtent = step;
    // The first ring lies at the base radius, and each further one adds its own spacing. The icon
    // extent is the largest over all rings, so a big icon on an inner ring also widens the panel.
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const Ring& ring = *rings[k];
        if (k >= 1)
            radius += step * metrics.spacingFactor(ring);
        iconExtent = std::max(iconExtent, step * RingMetrics::ringSizeFactor(ring, static_cast<std::int64_t>(k)));
    }
    // With scale 1, a radius of 200 and icons of 60 this gives 80 + 60 + 400 = 540; a radius of
    // 150 gives 440, which is raised to 500.
    return std::max(marginPerUnit * scale + (iconExtent + 2.0 * radius), smallest);
}

QRectF PanelGeometry::windowOrigin(MenuShowSource source, const QString& launchPosition,
                                   const std::optional<QRectF>& visibleFrame, QPointF pointer, double side)
{
    const double half = side * 0.5;
    QPointF centre = pointer;
    if (visibleFrame) {
        const QRectF& frame = *visibleFrame;
        const QPointF middle = frame.center();
        // A showing from the menu bar is centred whatever the launch position says. For "top", a
        // frame starting at y 0 and a side of 500 put the centre at 270, so the panel's upper edge
        // is at 20.
        if (source == MenuShowSource::menuBar || launchPosition == QLatin1String("middle"))
            centre = middle;
        else if (launchPosition == QLatin1String("top"))
            centre = {middle.x(), frame.top() + half + edgeMargin};
        else if (launchPosition == QLatin1String("bottom"))
            centre = {middle.x(), frame.bottom() - half - edgeMargin};
        else if (launchPosition == QLatin1String("left"))
            centre = {frame.left() + half + edgeMargin, middle.y()};
        else if (launchPosition == QLatin1String("right"))
            centre = {frame.right() - half - edgeMargin, middle.y()};
    }
    return frameAround(centre, side);
}

QRectF PanelGeometry::frameAround(QPointF centre, double side)
{
    return {centre.x() - side * 0.5, centre.y() - side * 0.5, side, side};
}

bool PanelGeometry::needsResize(double currentSide, double side)
{
    // 800.1 − 800 is a hair above 0.1 in binary; a difference of 0.1 as written must not count.
    constexpr double binarySlack = 1e-9;
    return std::abs(side - currentSide) > resizeTolerance + binarySlack;
}

int PanelGeometry::pixelCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    // The limits are compared as doubles before the cast, because converting a double outside the
    // int range is undefined behaviour. Infinities end here too.
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

int PanelGeometry::pixelSide(double side)
{
    if (std::isnan(side) || side <= 0.0)
        return 1;
    const double whole = std::ceil(side);
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return std::max(static_cast<int>(whole), 1);
}

} // namespace quorbi
