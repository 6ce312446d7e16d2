#pragma once

#include "radial/SlotAddress.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace quorbi {

class Ring;
class Shortcut;

// Free slots for running applications that no shortcut names: ring by ring, as many as each ring
// has free, spread evenly around a ring that has more room than applications.
class RunningAppSlots {
public:
    // Slots for `count` applications in placing order (ring order, ascending positions within a
    // ring), given the running configured shortcuts, whose positions are taken, and the rings in
    // ascending `index`. Shorter than `count` when the rings have too little room.
    static std::vector<SlotAddress> distributeSlots(std::int64_t count,
                                                    const std::vector<std::shared_ptr<Shortcut>>& configured,
                                                    const std::vector<std::shared_ptr<Ring>>& rings);

    // `count` positions of a ring of `maxCapacity` that avoid `occupied`, ascending: every free
    // one when they are exactly enough, else those nearest to evenly spread targets.
    static std::vector<std::int64_t> generatePositions(std::int64_t count, std::int64_t maxCapacity,
                                                       const std::set<std::int64_t>& occupied);
};

} // namespace quorbi
