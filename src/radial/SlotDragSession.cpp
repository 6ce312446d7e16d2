/*
 * Carries a slot drag from press to release without touching the stored positions until the
 * release. startDrag fixes the original slot and seeds the temporary positions; updateDragHover
 * finds the nearest drawn place and recomputes where the neighbours go; endDrag writes the
 * differences, and cancelDrag drops them. Every recomputation starts from the stored positions and
 * the original slot, so the result depends on the current target and not on the path of the
 * pointer. The running-apps filter is consulted at the start, while hovering and at the release.
 */
#include "radial/SlotDragSession.h"

#include "model/ShortcutRepositoryProtocol.h"
#include "radial/RingContent.h"
#include "radial/RingMetrics.h"
#include "radial/RunningAppsFilter.h"
#include "radial/SlotPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

namespace quorbi {

// The repositories log every failed write under "database", and the ring reads its slots again
// after each change, so a failure leaves it showing what the store holds: the results of those
// writes are dropped on purpose here.

namespace {

SlotAddress storedSlot(const Shortcut& shortcut)
{
    return SlotAddress{shortcut.ringIndex(), shortcut.positionInRing()};
}

// The stored shortcuts of a ring other than the dragged one, by position.
ShortcutList ringNeighbours(const ShortcutList& shortcuts, std::int64_t ringIndex, const QUuid& draggedId)
{
    ShortcutList neighbours;
    for (const auto& shortcut : shortcuts) {
        if (shortcut->ringIndex() == ringIndex && shortcut->id() != draggedId)
            neighbours.append(shortcut);
    }
    std::stable_sort(neighbours.begin(), neighbours.end(),
                     [](const auto& a, const auto& b) { return a->positionInRing() < b->positionInRing(); });
    return neighbours;
}

// A move within one ring: the neighbours between the two places slide one place towards the
// place the dragged shortcut left.
void applySlide(TemporaryPositions& positions, const ShortcutList& neighbours, std::int64_t ringIndex,
                std::int64_t from, std::int64_t to)
{
    if (from == to)
        return;
    for (const auto& shortcut : neighbours) {
        const std::int64_t p = shortcut->positionInRing();
        // Moving from 1 to 3 takes neighbours at 2 and 3 to 1 and 2; moving from 3 to 1 takes
        // those at 1 and 2 to 2 and 3. Neighbours outside that span keep their slots.
        if (from < to && from < p && p <= to)
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p - 1});
        else if (to < from && to <= p && p < from)
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p + 1});
    }
}

void closeGap(TemporaryPositions& positions, const ShortcutList& neighbours, std::int64_t ringIndex,
              std::int64_t position, const log::Logger& logger)
{
    for (const auto& shortcut : neighbours) {
        const std::int64_t p = shortcut->positionInRing();
        if (p > position) {
            logger.debug("  🔄 Closing gap: '%s' %ld -> %ld", shortcut->name(), p, p - 1);
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p - 1});
        }
    }
}

// Shifts every neighbour at or after the target, whether or not the target itself is taken:
// dropping at 2 moves a neighbour at 4 to 5 even when 2 is free.
void makeGap(TemporaryPositions& positions, const ShortcutList& neighbours, std::int64_t ringIndex,
             std::int64_t position, const log::Logger& logger)
{
    for (const auto& shortcut : neighbours) {
        const std::int64_t p = shortcut->positionInRing();
        // A position that cannot grow is far past any ring's last place already; it stays.
        if (p >= position && p < std::numeric_limits<std::int64_t>::max()) {
            logger.debug("  🔄 Making gap: '%s' %ld -> %ld", shortcut->name(), p, p + 1);
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p + 1});
        }
    }
}

} // namespace

SlotDragSession::SlotDragSession(const RingContent& content, const RunningAppsFilter& filter,
                                 ShortcutRepositoryProtocol& shortcutRepository, log::Logger logger)
    : m_content(content)
    , m_filter(filter)
    , m_shortcutRepository(shortcutRepository)
    , m_logger(std::move(logger))
{
}

void SlotDragSession::setDraggedShortcut(std::shared_ptr<Shortcut> shortcut)
{
    if (m_draggedShortcut == shortcut)
        return;
    m_draggedShortcut = std::move(shortcut);
    emit draggedShortcutChanged();
}

void SlotDragSession::setDragHoverPosition(const std::optional<SlotAddress>& position)
{
    if (m_dragHoverPosition == position)
        return;
    m_dragHoverPosition = position;
    emit dragHoverPositionChanged();
}

void SlotDragSession::setTemporaryPositions(TemporaryPositions positions)
{
    if (m_temporaryPositions == positions)
        return;
    m_temporaryPositions = std::move(positions);
    emit temporaryPositionsChanged();
}

void SlotDragSession::setDragOffset(const QSizeF& offset)
{
    if (m_dragOffset == offset)
        return;
    m_dragOffset = offset;
    emit dragOffsetChanged();
}

void SlotDragSession::startDrag(std::shared_ptr<Shortcut> shortcut)
{
    // Null is tested first, so a drag of nothing does not log a refused edit.
    if (!shortcut || !m_filter.admitsSlotEdit())
        return;
    const SlotAddress original = storedSlot(*shortcut);
    setDraggedShortcut(std::move(shortcut));
    m_dragOriginalPosition = original;
    setDragHoverPosition(original);
    TemporaryPositions positions;
    for (const auto& each : m_content.shortcuts())
        positions.insert(each->id(), storedSlot(*each));
    setTemporaryPositions(std::move(positions));
}

void SlotDragSession::updateDragHover(QPointF location, QSizeF viewSize)
{
    // Asks the flag directly, because admitsSlotEdit would write a log line for each pointer move.
    if (!m_draggedShortcut || !m_dragOriginalPosition || m_filter.showOnlyRunningApps())
        return;
    const QPointF centre(viewSize.width() / 2.0, viewSize.height() / 2.0);
    const std::optional<SlotAddress> target = nearestDrawnSlot(location, centre);
    // With no place near enough the last accepted target stays in force, and an unchanged target
    // skips the recalculation.
    if (!target || target == m_dragHoverPosition)
        return;
    // A slide that would push a neighbour past the last place of its ring is not offered: that
    // neighbour would be stored where no slot is drawn.
    if (calculateSlidingPositions(m_draggedShortcut->id(), *m_dragOriginalPosition, *target))
        setDragHoverPosition(target);
}

bool SlotDragSession::calculateSlidingPositions(const QUuid& draggedId, SlotAddress from, SlotAddress to)
{
    // Hovering from 1 over 3 and back to 2 gives the same slide as going straight to 2, since the
    // temporary positions are replaced here and not read.
    std::optional<TemporaryPositions> positions =
        slidingPositions(m_content.shortcuts(), m_content.rings(), draggedId, from, to, m_logger);
    if (!positions)
        return false;
    setTemporaryPositions(std::move(*positions));
    return true;
}

std::optional<TemporaryPositions> SlotDragSession::slidingPositions(const ShortcutList& shortcuts,
                                                                    const RingList& rings, const QUuid& draggedId,
                                                                    SlotAddress from, SlotAddress to,
                                                                    const log::Logger& logger)
{
    TemporaryPositions positions;
    for (const auto& shortcut : shortcuts)
        positions.insert(shortcut->id(), storedSlot(*shortcut));
    // Replaces the dragged shortcut's stored slot; the helpers below leave this entry alone, as
    // ringNeighbours excludes the dragged id.
    positions.insert(draggedId, to);
    // Across rings, the old ring closes up and the new one opens: from ring 0, position 1 to ring
    // 1, position 2, ring 0's 2 becomes 1 and ring 1's 2 becomes 3.
    if (from.ringIndex != to.ringIndex) {
        closeGap(positions, ringNeighbours(shortcuts, from.ringIndex, draggedId), from.ringIndex, from.positionInRing,
                 logger);
        makeGap(positions, ringNeighbours(shortcuts, to.ringIndex, draggedId), to.ringIndex, to.positionInRing, logger);
    } else {
        applySlide(positions, ringNeighbours(shortcuts, from.ringIndex, draggedId), from.ringIndex, from.positionInRing,
                   to.positionInRing);
    }

    for (const auto& shortcut : shortcuts) {
        if (shortcut->id() == draggedId)
            continue;
        const SlotAddress now = positions.value(shortcut->id());
        // Unmoved shortcuts are not checked, so one already stored beyond its ring's capacity does
        // not block the drag.
        if (now == storedSlot(*shortcut))
            continue;
        const auto ring =
            std::find_if(rings.begin(), rings.end(), [&](const auto& r) { return r->index() == now.ringIndex; });
        // Positions count from 0: in a ring of capacity 6 the last place is 5, and a neighbour
        // pushed to 6 rejects the whole move. A ring index missing from rings sets no limit.
        if (ring != rings.end() && now.positionInRing >= (*ring)->maxCapacity())
            return std::nullopt;
    }
    return positions;
}

void SlotDragSession::endDrag()
{
    if (!m_draggedShortcut || !m_dragHoverPosition) {
        m_logger.error("⚠️ endDrag called but no drag state available");
        cancelDrag();
        return;
    }
    // The filter may have gone on since the drag began; then the slots show running applications
    // and nothing may be stored.
    if (!m_filter.admitsSlotEdit()) {
        cancelDrag();
        return;
    }
    const ShortcutList loaded = m_content.shortcuts();
    for (const auto& shortcut : loaded) {
        const auto entry = m_temporaryPositions.constFind(shortcut->id());
        // Skips shortcuts that end where they are stored, and those the temporary positions do not
        // know, so a drop on the original slot saves nothing.
        if (entry == m_temporaryPositions.cend() || *entry == storedSlot(*shortcut))
            continue;
        shortcut->setRingIndex(entry->ringIndex);
        shortcut->setPositionInRing(entry->positionInRing);
        std::ignore = m_shortcutRepository.save(shortcut);
    }
    // State is cleared before the signal, so a listener that reloads at once finds no drag in
    // progress and no temporary positions over the new slots.
    resetDragState();
    emit slotsSaved();
}

void SlotDragSession::cancelDrag()
{
    m_logger.info("❌ Canceling drag");
    resetDragState();
}

void SlotDragSession::resetDragState()
{
    // The setters emit just for values that differ, so resetting an already clear state raises no
    // signals.
    setDraggedShortcut(nullptr);
    setDragHoverPosition(std::nullopt);
    m_dragOriginalPosition.reset();
    setTemporaryPositions({});
    setDragOffset(QSizeF(0.0, 0.0));
}

std::optional<SlotAddress> SlotDragSession::nearestDrawnSlot(QPointF location, QPointF centre) const
{
    const std::vector<std::shared_ptr<Ring>> rings(m_content.rings().begin(), m_content.rings().end());
    const std::vector<std::shared_ptr<Shortcut>> shown(m_content.cachedVisibleShortcuts().begin(),
                                                       m_content.cachedVisibleShortcuts().end());
    // Uses the shown shortcuts and the temporary positions, so the search runs over the ring as it
    // looks mid-drag.
    const SlotPlacement placement(rings, shown, m_temporaryPositions,
                                  RingMetrics::fromSettings(m_content.settings().get()), centre);
    return placement.nearestPlace(location);
}

} // namespace quorbi
