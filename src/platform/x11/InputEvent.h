#pragma once

#include <cstdint>

namespace quorbi::x11 {

// Event kinds as the trigger detectors know them; the numbers are the macOS event types the
// program's detectors are written against.
enum class InputEventType : std::uint32_t {
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    otherMouseDown = 25,
    otherMouseUp = 26,
};

// Modifier flags in the macOS event-flag currency.
namespace InputEventFlags {
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
} // namespace InputEventFlags

// One global key or mouse-button event seen by an input tap.
struct InputEvent {
    InputEventType type = InputEventType::keyDown;
    // Modifiers held after this event (Shift, Control, Option, Command flags above).
    std::uint64_t flags = 0;
    // Mouse events: 0 primary, 1 secondary, 2 middle, 3 and up the other buttons.
    std::int64_t buttonNumber = 0;
    // Key events: the X keycode.
    std::uint32_t keycode = 0;
    // The X server's time of the event in milliseconds (it wraps after about 49 days); 0 when
    // unknown, which requests that take a time read as "now". Handing it on lets a window that
    // the event opens ask for the focus as of the user's action, which focus-stealing
    // prevention honours.
    std::uint32_t time = 0;
};

} // namespace quorbi::x11
