#pragma once

#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

// The ring slot the next application picked in the Apps catalogue is to fill.
struct PendingSlotAssignment {
    std::int64_t ringIndex = 0; // as a shortcut's ringIndex: rings counted from 1
    std::int64_t positionInRing = 0;
    std::optional<QUuid> menuId; // absent when the caller knows no menu
};

} // namespace quorbi
