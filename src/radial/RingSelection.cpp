/*
 * Keeps which ring and which slot in it are active, moves that pair on scroll and arrow keys, and
 * picks the starting pair when the menu is shown. The slot index counts within the ring's visible
 * shortcuts, so it has meaning only together with the active ring. Both navigation methods check
 * that movement is possible and then share step(), which crosses to another ring at either end. A
 * launch goes through shortcutToLaunch(), and what rememberLaunch() records is what a later
 * selectForShowing() can restore.
 */
#include "radial/RingSelection.h"

#include "radial/RingContent.h"

#include <algorithm>
#include <limits>

namespace quorbi {

RingSelection::RingSelection(const RingContent& content, log::Logger logger)
    : m_content(content)
    , m_logger(std::move(logger))
{
}

// Signals only a real change, so callers may set the same value freely. The value is stored before
// the signal, so listeners read the new one.
void RingSelection::setActiveIndex(std::int64_t value)
{
    if (m_activeIndex == value)
        return;
    m_activeIndex = value;
    emit activeIndexChanged();
}

void RingSelection::setActiveRingIndex(std::int64_t value)
{
    if (m_activeRingIndex == value)
        return;
    m_activeRingIndex = value;
    emit activeRingIndexChanged();
}

bool RingSelection::navigationEnabled() const
{
    const auto& settings = m_content.settings();
    // Missing settings count as enabled; only an explicit false turns navigation off.
    return !(settings && settings->navigationEnabled() == false);
}

void RingSelection::applyShortcuts(const ShortcutList& shortcuts)
{
    // Exactly eight shortcuts start at index 6; any other number, including none, starts at 0.
    setActiveIndex(shortcuts.size() == 8 ? 6 : 0);
}

std::optional<std::int64_t> RingSelection::nextRingWithShortcuts(std::int64_t currentRingIndex, bool reverse) const
{
    RingList visible;
    for (const auto& ring : m_content.rings()) {
        if (ring->isVisible())
            visible.append(ring);
    }
    // Wrapping follows the rings' index values, not their order in the content. Rings with equal
    // indices keep their list order.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a->index() < b->index(); });
    const qsizetype count = visible.size();
    if (count == 0)
        return std::nullopt;
    const auto current = std::find_if(visible.begin(), visible.end(),
                                      [&](const auto& ring) { return ring->index() == currentRingIndex; });
    // A current ring that is not visible has no position to continue from, so the lowest visible
    // ring is the answer in both directions.
    if (current == visible.end())
        return visible.first()->index();
    const qsizetype p = current - visible.begin();
    for (qsizetype k = 1; k <= count; ++k) {
        // Adding count keeps the reverse case from going negative. With three rings and p = 0, one
        // step back gives (0 - 1 + 3) % 3 = 2, the last ring. The final round of the loop lands on
        // the current ring again, which the index check excludes.
        const qsizetype candidate = reverse ? (p - k + count) % count : (p + k) % count;
        const std::int64_t index = visible.at(candidate)->index();
        if (index != currentRingIndex && !m_content.visibleShortcuts(index).isEmpty())
            return index;
    }
    return std::nullopt;
}

// Moves one slot, crossing rings at the ends. In a ring of three, forward from index 2 enters the
// next ring at 0, and backward from 0 enters the previous ring at its last slot. With no other
// ring to enter, the step wraps within the same ring.
void RingSelection::step(bool forward)
{
    const qsizetype count = m_content.visibleShortcuts(m_activeRingIndex).size();
    if (forward) {
        if (m_activeIndex + 1 < count) {
            setActiveIndex(m_activeIndex + 1);
            return;
        }
        if (const auto next = nextRingWithShortcuts(m_activeRingIndex, false))
            setActiveRingIndex(*next);
        setActiveIndex(0);
        return;
    }
    if (m_activeIndex - 1 >= 0) {
        setActiveIndex(m_activeIndex - 1);
        return;
    }
    if (const auto previous = nextRingWithShortcuts(m_activeRingIndex, true)) {
        // The ring is set first and the slot after it, so a listener to the ring signal still sees
        // the slot index of the ring just left.
        setActiveRingIndex(*previous);
        // Held at 0 for a ring without visible shortcuts, where size minus one would be -1.
        setActiveIndex(std::max<qsizetype>(m_content.visibleShortcuts(*previous).size() - 1, 0));
    } else {
        // Both callers have ruled out an empty ring, so count is at least 1 here.
        setActiveIndex(count - 1);
    }
}

void RingSelection::navigateWithScroll(double delta)
{
    if (!navigationEnabled())
        return;
    if (m_content.visibleShortcuts(m_activeRingIndex).isEmpty()) {
        m_logger.debug("No shortcuts available for scroll navigation in ring %ld", m_activeRingIndex);
        return;
    }
    // Not a number counts as no movement.
    if (!(delta > 0.0) && !(delta < 0.0))
        return;
    bool forward = delta > 0.0;
    // The setting swaps the direction for scrolling only; arrow keys go to step() without it.
    if (m_content.settings() && m_content.settings()->reverseScrollDirection())
        forward = !forward;
    step(forward);
}

void RingSelection::navigateWithArrowKey(ArrowKeyDirection direction)
{
    if (!navigationEnabled())
        return;
    if (m_content.visibleShortcuts(m_activeRingIndex).isEmpty()) {
        m_logger.debug("No shortcuts available for arrow key navigation in ring %ld", m_activeRingIndex);
        return;
    }
    step(direction == ArrowKeyDirection::clockwise);
}

// Starts from the first ring, falls back to a ring that shortcuts name, and then replaces that
// default with the last launch if restoring is on and its shortcut still exists.
void RingSelection::selectForShowing()
{
    const RingList& rings = m_content.rings();
    const ShortcutList& shortcuts = m_content.shortcuts();
    const auto& settings = m_content.settings();

    if (rings.isEmpty()) {
        setActiveRingIndex(0);
        m_logger.error("No rings available, defaulting activeRingIndex to 0");
    } else {
        setActiveRingIndex(rings.first()->index());
    }
    ShortcutList shown = m_content.visibleShortcuts(m_activeRingIndex);
    // The first ring shows nothing but shortcuts exist, so the smallest ring index named by a
    // shortcut is taken. Shortcuts on rings 3 and 2 lead to ring 2.
    if (shown.isEmpty() && !shortcuts.isEmpty()) {
        std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
        for (const auto& shortcut : shortcuts)
            smallest = std::min(smallest, shortcut->ringIndex());
        setActiveRingIndex(smallest);
        shown = m_content.visibleShortcuts(smallest);
    }

    // All three remembered values are needed to identify a slot; before the first launch they are
    // not set and the default applies.
    const bool restore = settings && settings->openAtLastSelection() && m_lastSelectedBundleId
        && m_lastSelectedRingIndex && m_lastSelectedPositionInRing;
    if (!restore) {
        applyShortcuts(shown);
        return;
    }
    // Searches all shortcuts, not just those shown, because the last launch may belong to a ring
    // other than the default one.
    const auto last = std::find_if(shortcuts.begin(), shortcuts.end(), [&](const std::shared_ptr<Shortcut>& s) {
        return s->bundleIdentifier() == m_lastSelectedBundleId && s->ringIndex() == *m_lastSelectedRingIndex
            && s->positionInRing() == *m_lastSelectedPositionInRing;
    });
    if (last == shortcuts.end()) {
        m_logger.debug("Could not find last selected shortcut, using default position");
        applyShortcuts(shown);
        return;
    }
    setActiveRingIndex((*last)->ringIndex());
    shown = m_content.visibleShortcuts(m_activeRingIndex);
    // The slot itself, not the first one of the same application: a ring may hold it twice.
    const QUuid lastId = (*last)->id();
    // The active index counts visible shortcuts, so the position must be found again in that list;
    // the stored position in the ring can differ from it.
    const auto match =
        std::find_if(shown.begin(), shown.end(), [&](const std::shared_ptr<Shortcut>& s) { return s->id() == lastId; });
    if (match != shown.end()) {
        setActiveIndex(match - shown.begin());
        m_logger.info("Restored last selection: '%s' (ring: %ld, array index: %ld)", (*last)->name(), m_activeRingIndex,
                      m_activeIndex);
    }
}

std::shared_ptr<Shortcut> RingSelection::shortcutToLaunch()
{
    if (!navigationEnabled())
        return nullptr;
    const ShortcutList shown = m_content.visibleShortcuts(m_activeRingIndex);
    if (shown.isEmpty()) {
        m_logger.error("No shortcuts available in ring %ld", m_activeRingIndex);
        return nullptr;
    }
    // The index can outlive a change in the ring's shortcuts. Nothing is launched in that case,
    // since slot 0 is not what was chosen; the reset makes the next call valid.
    if (m_activeIndex < 0 || m_activeIndex >= shown.size()) {
        m_logger.error("Active index out of bounds: %ld, ring has %ld shortcuts. Resetting to 0.", m_activeIndex,
                       shown.size());
        setActiveIndex(0);
        return nullptr;
    }
    return shown.at(m_activeIndex);
}

// The slot is remembered by application, ring and position, the same three values
// selectForShowing() searches by, and no reference to the shortcut is kept.
void RingSelection::rememberLaunch(const Shortcut& shortcut)
{
    m_lastSelectedBundleId = shortcut.bundleIdentifier();
    m_lastSelectedRingIndex = shortcut.ringIndex();
    m_lastSelectedPositionInRing = shortcut.positionInRing();
}

} // namespace quorbi
