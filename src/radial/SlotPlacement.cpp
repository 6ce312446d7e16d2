/*
 * Computes once, in the constructor, where the rings lie and where each shown shortcut sits on
 * them; the other methods only search the result. Shortcuts are first given an address and grouped
 * by ring index, then each ring gets its radius and positions, and last each shortcut is matched
 * to one of those positions. Two outputs come of it: places, which nearestPlace offers to the
 * pointer, and slots, which slotOf finds by id. Golden rings place just the shortcuts they have,
 * while the others lay out their full capacity.
 */
#include "radial/SlotPlacement.h"

#include "radial/RadialLayout.h"
#include "radial/RadialPositionCalculator.h"

#include "model/Ring.h"
#include "model/Shortcut.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace quorbi {

namespace {

// A shortcut's id with the address it is shown at, which a temporary position may have changed
// from the stored one.
struct Shown {
    QUuid id;
    SlotAddress address;
};

// The shown shortcuts of one ring index, as indices into the shown list, by position.
using RingShortcuts = std::vector<std::size_t>;

bool finitePoint(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// The angle is kept in degrees, as start angles are, and turned into radians only for the sine and
// cosine.
RadialLayout::Position goldenPosition(std::int64_t turn, int index, QPointF centre, double radius, double start)
{
    const double angle = start + static_cast<double>(turn) * SlotPlacement::goldenAngle;
    const double radians = angle * std::numbers::pi / 180.0;
    return {{centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians)}, angle, index};
}

} // namespace

SlotPlacement::SlotPlacement(const std::vector<std::shared_ptr<Ring>>& rings,
                             const std::vector<std::shared_ptr<Shortcut>>& cachedVisibleShortcuts,
                             const TemporaryPositions& temporaryPositions, const RingMetrics& metrics, QPointF centre)
    : m_baseRadius(metrics.baseRadius())
{
    std::vector<Shown> shown;
    shown.reserve(cachedVisibleShortcuts.size());
    for (const auto& shortcut : cachedVisibleShortcuts) {
        const QUuid id = shortcut->id();
        const auto temporary = temporaryPositions.constFind(id);
        // A temporary position wins over the stored one. Everything below works on this address,
        // so the shortcut is also counted in the ring it is shown on.
        shown.push_back({id,
                         temporary != temporaryPositions.constEnd()
                             ? *temporary
                             : SlotAddress{shortcut->ringIndex(), shortcut->positionInRing()}});
    }

    std::map<std::int64_t, RingShortcuts> byRing;
    for (std::size_t i = 0; i < shown.size(); ++i)
        byRing[shown[i].address.ringIndex].push_back(i);
    for (auto& [ringIndex, members] : byRing) {
        // Stable, so shortcuts that share a position keep their order in the shown list: positions
        // 3, 0, 3 are ordered as the second, first and third shortcut.
        std::stable_sort(members.begin(), members.end(), [&shown](std::size_t a, std::size_t b) {
            return shown[a].address.positionInRing < shown[b].address.positionInRing;
        });
    }
    const auto shortcutsOf = [&byRing](std::int64_t ringIndex) -> const RingShortcuts* {
        const auto found = byRing.find(ringIndex);
        return found == byRing.end() ? nullptr : &found->second;
    };
    const auto countOf = [&shortcutsOf](std::int64_t ringIndex) -> std::size_t {
        const RingShortcuts* members = shortcutsOf(ringIndex);
        return members ? members->size() : 0;
    };

    // Rings lie outwards in list order; only the first ring with an index holds that index's
    // shortcuts, so only it gets places.
    const double step = metrics.ringStep();
    double radius = m_baseRadius;
    std::map<std::int64_t, int> firstOrdinal;
    std::vector<std::vector<RadialLayout::Position>> positionsOf(rings.size());
    m_rings.reserve(rings.size());
    for (std::size_t p = 0; p < rings.size(); ++p) {
        const Ring& ring = *rings[p];
        // The radius builds up from ring to ring. With a base of 100, a step of 50 and factors 1
        // and 1.2 for the second and third ring, the radii are 100, 150 and 210. It grows before
        // the check for a repeated index, so such a ring still takes up its width.
        if (p >= 1)
            radius += step * metrics.spacingFactor(ring);
        const int ordinal = static_cast<int>(p);
        RingLayout layout{rings[p],
                          ring.index(),
                          ordinal,
                          radius,
                          ring.isAutoCreated() == true,
                          RingMetrics::ringSizeFactor(ring, ordinal),
                          {}};
        const std::int64_t q = layout.index;
        if (!firstOrdinal.try_emplace(q, ordinal).second) {
            // Kept in the list though it has no places: m_rings must stay in step with the
            // ordinals, which are used below to index it.
            m_rings.push_back(std::move(layout));
            continue;
        }

        // Turned by half a step of the ring one index further in, counted by its shown shortcuts.
        double offset = 0.0;
        if (q >= 1) {
            // Six shortcuts on the inner ring stand 60 degrees apart, so this ring turns by 30 and
            // its slots face the gaps. An empty or absent inner ring gives no turn and no division
            // by zero.
            if (const std::size_t inner = countOf(q - 1); inner >= 1)
                offset = (360.0 / static_cast<double>(inner)) * 0.5;
        }
        const double start = offset + ring.startAngle();

        std::vector<RadialLayout::Position>& positions = positionsOf[p];
        if (layout.golden) {
            // Turns are counted on through the auto-created rings of lower index. If those hold 5
            // shortcuts together, this ring begins with turn 5 and does not repeat the angles of
            // the first turns.
            std::int64_t turnsBefore = 0;
            for (const auto& other : rings) {
                if (other->isAutoCreated() == true && other->index() < q)
                    turnsBefore += static_cast<std::int64_t>(countOf(other->index()));
            }
            if (const RingShortcuts* members = shortcutsOf(q)) {
                positions.reserve(members->size());
                for (std::size_t i = 0; i < members->size(); ++i) {
                    const std::int64_t turn = turnsBefore + static_cast<std::int64_t>(i);
                    positions.push_back(goldenPosition(turn, static_cast<int>(i), centre, radius, start));
                    const RadialLayout::Position& position = positions.back();
                    // A point that is not finite is kept out of the places, so the pointer cannot
                    // be matched to it, but stays in the positions, where removing it would shift
                    // the index of those after it.
                    if (finitePoint(position.point))
                        layout.places.push_back({shown[(*members)[i]].address, ordinal, static_cast<std::int64_t>(i),
                                                 position.point, position.angle});
                }
            }
        } else {
            // Covers the ring's capacity whether or not a shortcut sits there, so nearestPlace can
            // also answer with an empty slot.
            positions = RadialLayout::positions(ring.maxCapacity(), centre, radius, start);
            for (const RadialLayout::Position& position : positions) {
                if (finitePoint(position.point))
                    layout.places.push_back(
                        {{q, position.index}, ordinal, position.index, position.point, position.angle});
            }
        }
        m_rings.push_back(std::move(layout));
    }

    m_slots.reserve(shown.size());
    m_slotIds.reserve(shown.size());
    // Makes one slot for each shown shortcut, in the same order as the ids. If no ring has its
    // index, the slot keeps only its shortcut and address.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Slot slot;
        slot.shortcut = cachedVisibleShortcuts[i];
        slot.address = shown[i].address;
        m_slotIds.push_back(shown[i].id);
        const auto ring = firstOrdinal.find(slot.address.ringIndex);
        if (ring != firstOrdinal.end()) {
            const RingLayout& layout = m_rings[static_cast<std::size_t>(ring->second)];
            // Never null: this shortcut itself was filed under the index. The search by id below
            // finds at least the shortcut itself, and when an id is shown twice on a ring, both
            // take the list index of the first.
            const RingShortcuts& members = *shortcutsOf(slot.address.ringIndex);
            const auto first = std::find_if(members.begin(), members.end(),
                                            [&](std::size_t member) { return shown[member].id == shown[i].id; });
            slot.ringOrdinal = layout.ordinal;
            slot.sizeFactor = layout.sizeFactor;
            slot.listIndex = static_cast<int>(first - members.begin());
            // On a golden ring, positions 2, 5 and 9 become slots 0, 1 and 2, closing the gaps. On
            // other rings the position itself is the slot.
            slot.slotIndex = layout.golden ? slot.listIndex : slot.address.positionInRing;
            const auto& positions = positionsOf[static_cast<std::size_t>(layout.ordinal)];
            // A position outside the ring's range, such as a negative one, gets no point or angle
            // and is not marked as drawn.
            if (slot.slotIndex >= 0 && slot.slotIndex < static_cast<std::int64_t>(positions.size())) {
                const RadialLayout::Position& position = positions[static_cast<std::size_t>(slot.slotIndex)];
                slot.point = position.point;
                slot.angle = position.angle;
                slot.drawn = finitePoint(position.point);
            }
        }
        m_slots.push_back(std::move(slot));
    }
}

// Null for an id that is not shown. The pointer leads into this placement's own list and must not
// outlive it.
const SlotPlacement::Slot* SlotPlacement::slotOf(const QUuid& id) const
{
    const auto found = std::find(m_slotIds.begin(), m_slotIds.end(), id);
    return found == m_slotIds.end() ? nullptr : &m_slots[static_cast<std::size_t>(found - m_slotIds.begin())];
}

// The first ring with the index decides, the same one that holds its shortcuts. An index without a
// ring gets the base radius.
double SlotPlacement::ringRadius(std::int64_t ringIndex) const
{
    for (const RingLayout& layout : m_rings) {
        if (layout.index == ringIndex)
            return layout.radius;
    }
    return m_baseRadius;
}

// Gathers the places of all the rings with their straight-line distance to the pointer and leaves
// the choice to nearestOf. The address returned is the one shown, temporary positions included.
std::optional<SlotAddress> SlotPlacement::nearestPlace(QPointF pointer) const
{
    std::vector<RadialPositionCalculator::PositionCandidate> candidates;
    for (const RingLayout& layout : m_rings) {
        for (const Place& place : layout.places) {
            const double dx = pointer.x() - place.point.x();
            const double dy = pointer.y() - place.point.y();
            candidates.push_back(
                {place.address.ringIndex, place.address.positionInRing, std::sqrt(dx * dx + dy * dy), place.point});
        }
    }
    return RadialPositionCalculator::nearestOf(candidates);
}

} // namespace quorbi
