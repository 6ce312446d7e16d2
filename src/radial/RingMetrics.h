#pragma once

#include <cstdint>
#include <optional>

namespace quorbi {

class AppSettings;
class Ring;

// The settings numbers every length of the ring is made of, as the settings hold them. The
// accessors are the point of use: a scale or tightness that is not finite or not positive reads
// as its default, a negative spacing as 0 and a spacing that is not finite as none, so a damaged
// or imported record still gives a ring that can be drawn while the stored values stay as they are.
class RingMetrics {
public:
    static double defaultScale();
    static double defaultTightness();

    // The numbers of `settings`; the defaults when there is no record.
    static RingMetrics fromSettings(const AppSettings* settings);

    double scale = defaultScale();
    double tightness = defaultTightness();
    std::optional<double> autoCreatedRingSpacing;

    double effectiveScale() const;
    double effectiveTightness() const;

    // The first ring's radius: scale × tightness × 120.
    double baseRadius() const;
    // The distance between one ring and the next per unit of spacing factor, and the smallest
    // icon extent: 60 × scale.
    double ringStep() const;
    // How far `ring` lies beyond the ring before it, in units of ringStep(): its own spacing;
    // else, on an auto-created ring, the auto-created ring spacing or 0.7; else 1.0.
    double spacingFactor(const Ring& ring) const;

    // The ring size factor of a ring at `ordinal` (its place in the shown ring list, from 0):
    // its scale (1.0 when absent, not finite or not positive) × (1 − 0.18 × ordinal), never
    // below 0.1, so the sixth ring and those after it stay visible.
    static double ringSizeFactor(std::optional<double> ringScale, std::int64_t ordinal);
    static double ringSizeFactor(const Ring& ring, std::int64_t ordinal);
};

} // namespace quorbi
