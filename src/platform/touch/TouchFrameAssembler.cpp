/*
 * Keeps two copies of the touchpad state and builds frames from the second. feed() applies events
 * to m_working; a SYN_REPORT copies it to m_committed, from which makeFrame() computes the
 * contacts. SYN_DROPPED rolls m_working back and makes feed() ignore events through the next
 * SYN_REPORT, after which needsResync() holds until resync() or reset() overwrites both copies.
 */
#include "platform/touch/TouchFrameAssembler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quorbi::touch {

namespace {

// BTN_TOOL_FINGER ... BTN_TOOL_QUINTTAP are not numbered in finger order.
std::optional<std::size_t> fingerToolIndex(unsigned code)
{
    switch (code) {
    case BTN_TOOL_FINGER:
        return 0;
    case BTN_TOOL_DOUBLETAP:
        return 1;
    case BTN_TOOL_TRIPLETAP:
        return 2;
    case BTN_TOOL_QUADTAP:
        return 3;
    case BTN_TOOL_QUINTTAP:
        return 4;
    default:
        return std::nullopt;
    }
}

float normalised(int value, int minimum, int maximum)
{
    // An empty or reversed range gives 0 instead of a division by zero.
    if (maximum <= minimum)
        return 0.0f;
    // Widened to double first, since the difference of two ints can overflow. With a range of 1000
    // to 5000, 2000 becomes 0.25; values outside the range are not clamped.
    const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
    return static_cast<float>((static_cast<double>(value) - static_cast<double>(minimum)) / span);
}

} // namespace

TouchFrameAssembler::TouchFrameAssembler(TouchpadGeometry geometry, TouchpadState initial)
    : m_geometry(geometry)
{
    // Without slots currentSlot() would return null and every finger event would be lost, so an
    // initial state that has none gets empty ones.
    if (initial.touchSlots.empty() && m_geometry.slotCount > 0)
        initial.touchSlots.resize(static_cast<std::size_t>(m_geometry.slotCount));
    reset(initial);
}

double TouchFrameAssembler::eventTime(const input_event& event)
{
    return static_cast<double>(event.input_event_sec) + static_cast<double>(event.input_event_usec) / 1e6;
}

std::optional<ContactFrame> TouchFrameAssembler::feed(const input_event& event)
{
    const bool report = event.type == EV_SYN && event.code == SYN_REPORT;
    // Tested before the normal report handling, so the report that ends the discarded stretch
    // yields no frame.
    if (m_discarding) {
        if (report) {
            m_discarding = false;
            m_needsResync = true;
        }
        return std::nullopt;
    }
    if (report) {
        // Has to precede makeFrame(), which reads only the committed state.
        m_committed = m_working;
        return makeFrame(eventTime(event));
    }
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
        m_working = m_committed;
        m_discarding = true;
        return std::nullopt;
    }
    apply(event);
    return std::nullopt;
}

ContactFrame TouchFrameAssembler::resync(const TouchpadState& state, double timestamp)
{
    reset(state);
    return makeFrame(timestamp);
}

void TouchFrameAssembler::reset(const TouchpadState& state)
{
    // The untracked identifiers and their counter are left alone, so a resync that finds the same
    // fingers does not renumber them.
    m_working = state;
    m_committed = state;
    m_discarding = false;
    m_needsResync = false;
}

TouchSlot* TouchFrameAssembler::currentSlot()
{
    const int index = m_working.currentSlot;
    // apply() stores the slot number unchecked; an index outside the vector is caught here and its
    // events are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= m_working.touchSlots.size())
        return nullptr;
    return &m_working.touchSlots[static_cast<std::size_t>(index)];
}

void TouchFrameAssembler::apply(const input_event& event)
{
    if (event.type == EV_KEY) {
        if (event.code == BTN_TOUCH)
            m_working.touch = event.value != 0;
        else if (const auto tool = fingerToolIndex(event.code))
            m_working.fingerTools[*tool] = event.value != 0;
        return;
    }
    if (event.type != EV_ABS)
        return;
    if (event.code == ABS_MT_SLOT) {
        // The selection lasts across frames, because the kernel names the slot only when it
        // changes.
        m_working.currentSlot = event.value;
        return;
    }
    TouchSlot* slot = currentSlot();
    if (!slot)
        return;
    switch (event.code) {
    case ABS_MT_TRACKING_ID:
        slot->trackingId = event.value < 0 ? -1 : event.value;
        break;
    case ABS_MT_POSITION_X:
        slot->x = event.value;
        break;
    case ABS_MT_POSITION_Y:
        slot->y = event.value;
        break;
    default:
        break;
    }
}

float TouchFrameAssembler::normalisedX(int value) const
{
    return normalised(value, m_geometry.minimumX, m_geometry.maximumX);
}

float TouchFrameAssembler::normalisedY(int value) const
{
    return normalised(value, m_geometry.minimumY, m_geometry.maximumY);
}

std::int32_t TouchFrameAssembler::nextUntrackedId()
{
    const std::int32_t id = m_nextUntrackedId;
    // Counts -1, -2 and so on, and returns to -1 after the minimum plus one, so identifiers stay
    // negative and the subtraction cannot overflow.
    m_nextUntrackedId = id <= std::numeric_limits<std::int32_t>::min() + 1 ? -1 : id - 1;
    return id;
}

ContactFrame TouchFrameAssembler::makeFrame(double timestamp)
{
    ContactFrame frame;
    frame.timestamp = timestamp;
    const bool touching = !m_geometry.reportsTouch || m_committed.touch;

    std::vector<std::int32_t> trackedIds;
    double sumX = 0.0;
    double sumY = 0.0;
    for (const TouchSlot& slot : m_committed.touchSlots) {
        if (slot.trackingId < 0)
            continue;
        // Tracked fingers are in the frame even when the pad reports no touch; they are then
        // marked as not touching.
        const TouchContact contact{slot.trackingId, touching, normalisedX(slot.x), normalisedY(slot.y)};
        frame.contacts.push_back(contact);
        trackedIds.push_back(slot.trackingId);
        sumX += contact.x;
        sumY += contact.y;
    }

    int toolCount = 0;
    // The highest tool set wins: index 3, the quad tap, means four fingers.
    for (std::size_t i = 0; i < m_committed.fingerTools.size(); ++i) {
        if (m_committed.fingerTools[i])
            toolCount = static_cast<int>(i) + 1;
    }
    const int tracked = static_cast<int>(trackedIds.size());
    // With two slots, four fingers reported and two tracked, two are untracked. A count that fits
    // the slots gives none, even if fewer fingers are tracked.
    const int untracked = touching && toolCount > m_geometry.slotCount ? std::max(0, toolCount - tracked) : 0;

    if (untracked == 0) {
        m_lastTrackedIds.clear();
        m_untrackedIds.clear();
        return frame;
    }
    // Sorted so that the same fingers held in other slots still compare equal.
    std::sort(trackedIds.begin(), trackedIds.end());
    // If fingers 7 and 8 are tracked beside -1 and -2, and 9 replaces 8, the untracked ones become
    // -3 and -4.
    if (trackedIds != m_lastTrackedIds || static_cast<int>(m_untrackedIds.size()) != untracked) {
        m_untrackedIds.clear();
        for (int i = 0; i < untracked; ++i)
            m_untrackedIds.push_back(nextUntrackedId());
        m_lastTrackedIds = std::move(trackedIds);
    }
    // With no tracked finger there is no average to take, so the middle of the pad stands in.
    const float centreX = tracked > 0 ? static_cast<float>(sumX / tracked) : 0.5f;
    const float centreY = tracked > 0 ? static_cast<float>(sumY / tracked) : 0.5f;
    for (const std::int32_t id : m_untrackedIds)
        frame.contacts.push_back(TouchContact{id, true, centreX, centreY});
    return frame;
}

} // namespace quorbi::touch
