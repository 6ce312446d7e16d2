#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quorbi::touch {

// The ranges and capabilities of one touchpad that frame assembly needs.
struct TouchpadGeometry {
    int minimumX = 0;
    int maximumX = 0;
    int minimumY = 0;
    int maximumY = 0;
    // Number of multitouch slots: how many fingers the pad can track at once.
    int slotCount = 0;
    // Whether the pad reports BTN_TOUCH; one that does not counts every tracked finger as
    // touching.
    bool reportsTouch = true;
};

// One multitouch slot: a tracking id of -1 means the slot holds no finger. The position is
// kept when the slot empties, because the kernel does not repeat an unchanged value for the
// next finger in the same slot.
struct TouchSlot {
    std::int32_t trackingId = -1;
    int x = 0;
    int y = 0;

    friend bool operator==(const TouchSlot&, const TouchSlot&) = default;
};

// The full state of a touchpad as far as frames are concerned; used to start from, and to
// recover after the kernel dropped events.
struct TouchpadState {
    std::vector<TouchSlot> touchSlots;
    int currentSlot = 0;
    bool touch = false;
    // BTN_TOOL_FINGER, _DOUBLETAP, _TRIPLETAP, _QUADTAP, _QUINTTAP: one, two, ... five fingers.
    std::array<bool, 5> fingerTools{};

    friend bool operator==(const TouchpadState&, const TouchpadState&) = default;
};

} // namespace quorbi::touch
