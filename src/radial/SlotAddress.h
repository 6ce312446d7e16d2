#pragma once

#include <QHash>
#include <QUuid>

#include <cstdint>

namespace quorbi {

// A slot of the ring: the `index` of its ring (from 1) and its position in that ring (from 0),
// the pair a shortcut stores as `ringIndex` and `positionInRing`. Edits name a slot this way,
// never by where it happens to stand in a list.
struct SlotAddress {
    std::int64_t ringIndex = 0;
    std::int64_t position = 0;

    friend bool operator==(const SlotAddress&, const SlotAddress&) = default;
};

// Where each shortcut stands while a slot is dragged, by shortcut id.
using SlotPositions = QHash<QUuid, SlotAddress>;

} // namespace quorbi
