#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace quorbi::base {

// Time source of the trigger detectors. Detectors compare instants from this clock only, so
// their timing windows are tested by moving a fake clock instead of sleeping.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Seconds since an arbitrary fixed origin.
    virtual double now() const = 0;
};

// A duration in seconds as whole microseconds, for comparing it with a limit. The difference of
// two readings carries the rounding of their size: 0.35 s measured at a reading of 1000 s is a
// little more or less than 0.35, so it would pass or fail an inclusive limit depending on where
// the clock stands. Whole microseconds keep a duration of exactly a limit equal to it for
// readings below 2^33 s (about 270 years), where a reading is rounded by less than half a
// microsecond. No value for NaN, infinity or a duration too large for the count.
inline std::optional<std::int64_t> wholeMicroseconds(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double micros = std::round(seconds * 1e6);
    if (micros < -9.0e18 || micros > 9.0e18)
        return std::nullopt;
    return static_cast<std::int64_t>(micros);
}

} // namespace quorbi::base
