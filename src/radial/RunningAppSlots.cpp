#include "radial/RunningAppSlots.h"

#include "model/Ring.h"
#include "model/Shortcut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace quorbi {

namespace {

// (from + d) and (from − d) around a ring of `capacity`, for from in [0, capacity) and d in
// [1, capacity], without leaving the int64 range however large the capacity.
std::int64_t forward(std::int64_t from, std::int64_t d, std::int64_t capacity)
{
    return d <= capacity - 1 - from ? from + d : d - (capacity - from);
}

std::int64_t backward(std::int64_t from, std::int64_t d, std::int64_t capacity)
{
    return d <= from ? from - d : capacity - (d - from);
}

// step × i rounded half away from zero, then around a ring of `capacity`.
std::int64_t spreadTarget(double step, std::int64_t i, std::int64_t capacity)
{
    const double rounded = std::round(step * static_cast<double>(i));
    // step × i stays below the capacity; only rounding at the top of the int64 range can reach it.
    if (!(rounded >= 0.0) || rounded >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return 0;
    return static_cast<std::int64_t>(rounded) % capacity;
}

} // namespace

std::vector<SlotAddress> RunningAppSlots::distributeSlots(std::int64_t count,
                                                          const std::vector<std::shared_ptr<Shortcut>>& configured,
                                                          const std::vector<std::shared_ptr<Ring>>& rings)
{
    std::vector<SlotAddress> result;
    if (count < 1)
        return result;

    std::vector<SlotAddress> taken;
    taken.reserve(configured.size());
    for (const auto& shortcut : configured)
        taken.push_back({shortcut->ringIndex(), shortcut->positionInRing()});

    std::int64_t remaining = count;
    std::set<std::int64_t> examined;
    for (const auto& ring : rings) {
        if (remaining < 1)
            break;
        const std::int64_t index = ring->index();
        // A second ring with an index already examined names the same slots: handing them out
        // again would stack two applications in one slot.
        if (!examined.insert(index).second)
            continue;
        std::set<std::int64_t> occupied;
        for (const SlotAddress& slot : taken) {
            if (slot.ringIndex == index)
                occupied.insert(slot.positionInRing);
        }
        const std::int64_t capacity = ring->maxCapacity();
        const auto occupiedCount = static_cast<std::int64_t>(occupied.size());
        if (capacity <= occupiedCount)
            continue;
        const std::int64_t take = std::min(capacity - occupiedCount, remaining);
        for (const std::int64_t position : generatePositions(take, capacity, occupied))
            result.push_back({index, position});
        remaining -= take;
    }
    return result;
}

std::vector<std::int64_t> RunningAppSlots::generatePositions(std::int64_t count, std::int64_t maxCapacity,
                                                             const std::set<std::int64_t>& occupied)
{
    std::vector<std::int64_t> chosen;
    if (count < 1 || maxCapacity < count)
        return chosen;

    if (maxCapacity - static_cast<std::int64_t>(occupied.size()) == count) {
        for (std::int64_t position = 0; position < maxCapacity; ++position) {
            if (!occupied.contains(position))
                chosen.push_back(position);
        }
        return chosen;
    }

    const double step = static_cast<double>(maxCapacity) / static_cast<double>(count);
    std::set<std::int64_t> taken;
    const auto isFree = [&](std::int64_t position) {
        return !occupied.contains(position) && !taken.contains(position);
    };
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t target = spreadTarget(step, i, maxCapacity);
        std::optional<std::int64_t> found;
        if (isFree(target))
            found = target;
        for (std::int64_t d = 1; !found && d <= maxCapacity; ++d) {
            if (const std::int64_t after = forward(target, d, maxCapacity); isFree(after))
                found = after;
            else if (const std::int64_t before = backward(target, d, maxCapacity); isFree(before))
                found = before;
        }
        if (found) {
            taken.insert(*found);
            chosen.push_back(*found);
        }
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

} // namespace quorbi
