#pragma once

#include "radial/RingMetrics.h"
#include "radial/SlotAddress.h"

#include <QPointF>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

class Ring;
class Shortcut;

// Where the ring draws each shown shortcut, and the places a dragged slot can be released on.
// The drawing and the drag targeting both read this one computation, so a release over a drawn
// slot lands on that slot.
//
// Rings lie outwards in list order: the first at the base radius, every further one its own gap
// beyond the one before it. A ring is turned by half the angular step of the ring one index
// further in (counted by that ring's shown shortcuts). An ordinary ring has maxCapacity places,
// each shortcut at the place of its position; an auto-created ring has one place per shown
// shortcut, in order of position, spread by the golden angle and continuing the count of the
// auto-created rings with smaller indices. A shortcut stands where `temporaryPositions` puts it
// while a drag is under way. Lengths in points, y downwards, angles in degrees turning clockwise
// on screen from the positive x axis.
class SlotPlacement {
public:
    static constexpr double goldenAngle = 137.50776405003785;

    // One shortcut of the shown list.
    struct Slot {
        std::shared_ptr<Shortcut> shortcut;
        // False when its ring is not shown, its position lies outside the ring's places, or its
        // place cannot be drawn; the other fields but `address` then say nothing.
        bool drawn = false;
        // The slot it stands in: its temporary place during a drag, else its stored one.
        SlotAddress address;
        // Its ring's place in the ring list, from 0; -1 when no ring has its ring index.
        int ringOrdinal = -1;
        // Which place of the ring it takes: its place in `listIndex` order on an auto-created
        // ring, its position on an ordinary one.
        std::int64_t slotIndex = -1;
        // Its place among the shown shortcuts of its ring ordered by position, from 0.
        int listIndex = -1;
        QPointF point;
        double angle = 0.0;
        // Its ring's size factor (RingMetrics::ringSizeFactor).
        double sizeFactor = 1.0;
    };

    // One drawn place of a ring, and what a release over it addresses.
    struct Place {
        SlotAddress address;
        int ringOrdinal = 0;
        std::int64_t slotIndex = 0;
        QPointF point;
        double angle = 0.0;
    };

    // One ring of the list, in list order.
    struct RingLayout {
        std::shared_ptr<Ring> ring;
        std::int64_t index = 0;
        int ordinal = 0;
        double radius = 0.0;
        bool golden = false;
        double sizeFactor = 1.0;
        // Every place of an ordinary ring, occupied or not; on an auto-created ring the place of
        // each shown shortcut, addressed by that shortcut's position. None on a ring whose index
        // an earlier ring of the list already has (nothing is drawn there).
        std::vector<Place> places;
    };

    SlotPlacement(const std::vector<std::shared_ptr<Ring>>& rings,
                  const std::vector<std::shared_ptr<Shortcut>>& cachedVisibleShortcuts,
                  const TemporaryPositions& temporaryPositions, const RingMetrics& metrics, QPointF centre);

    // One entry per shown shortcut, in the order given.
    const std::vector<Slot>& shortcutSlots() const { return m_slots; }
    // One entry per ring, in the order given.
    const std::vector<RingLayout>& rings() const { return m_rings; }

    // The entry of the shortcut with `id` (the first when the list holds it twice), or null.
    const Slot* slotOf(const QUuid& id) const;

    // The radius of the first ring with `ringIndex`; the base radius when none has it.
    double ringRadius(std::int64_t ringIndex) const;

    // The place a release at `pointer` lands on: the nearest drawn place, the earlier ring and
    // then the lower place winning a tie; nothing when every place is 150 points away or farther.
    std::optional<SlotAddress> nearestPlace(QPointF pointer) const;

private:
    std::vector<Slot> m_slots;
    std::vector<RingLayout> m_rings;
    std::vector<QUuid> m_slotIds; // by slot, so lookups need not read the records again
    double m_baseRadius = 0.0;
};

} // namespace quorbi
