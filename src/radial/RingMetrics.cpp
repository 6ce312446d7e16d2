/*
 * Turns stored ring settings into lengths and factors for laying out rings. Raw values are copied
 * in unchecked and repaired only when a length is computed, so the fields may hold numbers that
 * must not be used directly. Scale stretches both the first radius and the step between rings,
 * while tightness affects the radius alone: scale 1.5 with tightness 0.8 gives 144 and 90.
 */
#include "radial/RingMetrics.h"

#include "model/AppSettings.h"
#include "model/Ring.h"

#include <algorithm>
#include <cmath>

namespace quorbi {

namespace {

constexpr double baseRadiusPerUnit = 120.0;
constexpr double ringStepPerUnit = 60.0;
constexpr double autoCreatedSpacing = 0.7;
constexpr double ordinarySpacing = 1.0;
constexpr double ordinaryRingScale = 1.0;
constexpr double shrinkPerRing = 0.18;
constexpr double smallestSizeFactor = 0.1;

const AppSettings::Values& creationValues()
{
    // Read once, on first use, and kept for the life of the process.
    static const AppSettings::Values values = AppSettings::creationValues();
    return values;
}

bool usableFactor(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// A spacing that is not a number is no spacing; a negative one puts the ring on the one before.
std::optional<double> usableSpacing(std::optional<double> spacing)
{
    // The finite check must come first, since std::max would pass a NaN through.
    if (!spacing || !std::isfinite(*spacing))
        return std::nullopt;
    return std::max(*spacing, 0.0);
}

} // namespace

double RingMetrics::defaultScale()
{
    return creationValues().radialMenuScale;
}

double RingMetrics::defaultTightness()
{
    return creationValues().radialMenuTightness;
}

RingMetrics RingMetrics::fromSettings(const AppSettings* settings)
{
    RingMetrics metrics;
    if (!settings)
        return metrics;
    metrics.scale = settings->radialMenuScale();
    metrics.tightness = settings->radialMenuTightness();
    metrics.autoCreatedRingSpacing = settings->autoCreatedRingSpacing();
    return metrics;
}

double RingMetrics::effectiveScale() const
{
    return usableFactor(scale) ? scale : defaultScale();
}

double RingMetrics::effectiveTightness() const
{
    return usableFactor(tightness) ? tightness : defaultTightness();
}

double RingMetrics::baseRadius() const
{
    return effectiveScale() * (effectiveTightness() * baseRadiusPerUnit);
}

double RingMetrics::ringStep() const
{
    return ringStepPerUnit * effectiveScale();
}

double RingMetrics::spacingFactor(const Ring& ring) const
{
    // A ring's own spacing of 0 still counts as set and wins; only an absent or non-finite one
    // falls through.
    if (const auto own = usableSpacing(ring.spacing()))
        return *own;
    if (ring.isAutoCreated() == true)
        return usableSpacing(autoCreatedRingSpacing).value_or(autoCreatedSpacing);
    return ordinarySpacing;
}

double RingMetrics::ringSizeFactor(std::optional<double> ringScale, std::int64_t ordinal)
{
    const double scale = ringScale && usableFactor(*ringScale) ? *ringScale : ordinaryRingScale;
    const double factor = scale * (1.0 - shrinkPerRing * static_cast<double>(ordinal));
    // The floor applies after the scale: at scale 1.5, ordinal 2 gives 0.96, while ordinal 6 gives
    // -0.12 and is raised to 0.1.
    return std::max(factor, smallestSizeFactor);
}

double RingMetrics::ringSizeFactor(const Ring& ring, std::int64_t ordinal)
{
    return ringSizeFactor(ring.scale(), ordinal);
}

} // namespace quorbi
