/*
 * Reads std::chrono::steady_clock as fractional seconds; it never runs backwards, so intervals are
 * unaffected by changes to the system time.
 */
#pragma once

#include "base/MonotonicClock.h"

#include <chrono>

namespace quorbi::base {

class SteadyClock final : public MonotonicClock {
public:
    double now() const override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since).count();
    }
};

} // namespace quorbi::base
