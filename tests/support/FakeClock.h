#pragma once

#include "base/MonotonicClock.h"

namespace quorbi {

// A clock that moves only when told to, for tests of timing windows.
class FakeClock final : public base::MonotonicClock {
public:
    double now() const override { return m_now; }
    void set(double seconds) { m_now = seconds; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 1000.0;
};

} // namespace quorbi
