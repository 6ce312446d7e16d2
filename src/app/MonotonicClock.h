#pragma once

#include <chrono>
#include <cstdint>

namespace quorbi {

// Time source of the trigger detectors. Detectors compare instants from this clock only, so
// their timing windows are tested by moving a fake clock instead of sleeping.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Seconds since an arbitrary fixed origin.
    virtual double now() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    double now() const override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since).count();
    }
};

class FakeClock final : public MonotonicClock {
public:
    double now() const override { return m_now; }
    void set(double seconds) { m_now = seconds; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 1000.0;
};

} // namespace quorbi
