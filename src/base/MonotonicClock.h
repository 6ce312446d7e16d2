#pragma once

namespace quorbi::base {

// Time source of the trigger detectors. Detectors compare instants from this clock only, so
// their timing windows are tested by moving a fake clock instead of sleeping.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Seconds since an arbitrary fixed origin.
    virtual double now() const = 0;
};

} // namespace quorbi::base
