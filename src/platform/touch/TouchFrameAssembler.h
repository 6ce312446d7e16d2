#pragma once

#include "platform/touch/ContactFrame.h"
#include "platform/touch/TouchpadState.h"

#include <linux/input.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorbi::touch {

// Turns a touchpad's kernel event stream (multitouch protocol B) into contact frames, one per
// SYN_REPORT. Pure: it never touches a device, so recorded streams can be replayed through it.
//
// After SYN_DROPPED the kernel has lost events: the partial frame and everything up to the
// next SYN_REPORT are discarded, and the caller is expected to read the device's state again
// and hand it to resync(). Until it does, later events are applied to the last known state.
//
// Pads with fewer slots than fingers (commonly two) still say how many fingers touch through
// BTN_TOOL_DOUBLETAP ... BTN_TOOL_QUINTTAP. When that count exceeds what the slots can carry,
// the untracked fingers are added to the frame at the centre of the tracked ones, with negative
// identifiers that change whenever the set of tracked fingers changes, so that a finger taking
// over a slot never looks like a moving finger.
class TouchFrameAssembler {
public:
    explicit TouchFrameAssembler(TouchpadGeometry geometry, TouchpadState initial = {});

    // Applies one event; returns the frame when the event is the SYN_REPORT that completes it.
    std::optional<ContactFrame> feed(const input_event& event);

    // Between SYN_DROPPED and the SYN_REPORT that follows it.
    bool isDiscarding() const { return m_discarding; }
    // A dropped report was discarded and the state has not been read again since.
    bool needsResync() const { return m_needsResync; }

    // Starts over from `state` read from the device and returns the frame it describes.
    ContactFrame resync(const TouchpadState& state, double timestamp);
    // Starts over from `state` without producing a frame (used when a device is opened).
    void reset(const TouchpadState& state);

    const TouchpadGeometry& geometry() const { return m_geometry; }
    // The state as of the last complete frame.
    const TouchpadState& state() const { return m_committed; }

    static double eventTime(const input_event& event);

private:
    void apply(const input_event& event);
    TouchSlot* currentSlot();
    ContactFrame makeFrame(double timestamp);
    float normalisedX(int value) const;
    float normalisedY(int value) const;
    std::int32_t nextUntrackedId();

    TouchpadGeometry m_geometry;
    TouchpadState m_working;
    TouchpadState m_committed;
    bool m_discarding = false;
    bool m_needsResync = false;

    // The tracked fingers and untracked identifiers of the previous frame, so untracked
    // fingers keep their identifiers while nothing else changes.
    std::vector<std::int32_t> m_lastTrackedIds;
    std::vector<std::int32_t> m_untrackedIds;
    std::int32_t m_nextUntrackedId = -1;
};

} // namespace quorbi::touch
