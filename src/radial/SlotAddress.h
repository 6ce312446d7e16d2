#pragma once

#include <QHash>
#include <QUuid>

#include <cstdint>

namespace quorbi {

// A slot as the model names it: the `index` of its ring and its position in that ring, from 0.
// Drops, removal and drags carry this, never the order in which a view happens to list slots.
struct SlotAddress {
    std::int64_t ringIndex = 0;
    std::int64_t positionInRing = 0;

    friend bool operator==(const SlotAddress&, const SlotAddress&) = default;
};

// Where each shortcut stands while a slot is dragged, by shortcut id.
using TemporaryPositions = QHash<QUuid, SlotAddress>;

} // namespace quorbi
