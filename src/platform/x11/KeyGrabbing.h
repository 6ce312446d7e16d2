#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace quorbi::x11 {

// What a hot key is registered under and what each press hands back: a four-character
// signature and a number, as the program's hot-key scheme has them.
struct HotKeyId {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
};

// One press of a registered chord: what it was registered under and the X server's time of the
// key press (milliseconds; 0 when unknown).
struct HotKeyPress {
    HotKeyId id;
    std::uint32_t time = 0;
};

// Handle of one registration; only meaningful to the grabber that gave it out.
using HotKeyRef = std::uint64_t;

// Status codes of a registration, in the numeric style the program logs.
namespace HotKeyStatus {
inline constexpr std::int32_t noError = 0;
// Another X client holds the chord (the server answered the grab with BadAccess).
inline constexpr std::int32_t heldByAnotherClient = -9878;
// The chord cannot be typed here: no keycode for the key in the current keymap, a character
// the layout in force does not type at the chord's Shift level, or a modifier the keymap does
// not have.
inline constexpr std::int32_t notOnThisKeyboard = -9879;
// No X server to grab on (no display, or the connection went away).
inline constexpr std::int32_t noDisplay = -9880;
// The server refused the grab for another reason.
inline constexpr std::int32_t refused = -9881;
} // namespace HotKeyStatus

struct HotKeyRegistration {
    std::int32_t status = HotKeyStatus::noError;
    std::optional<HotKeyRef> ref; // set exactly when status is noError
};

// System-wide hot keys: macOS key codes and Carbon modifier masks (Command 0x100, Shift 0x200,
// Option 0x800, Control 0x1000) in, presses out. The same chord may be registered more than
// once; the newest registration gets the presses, and when it goes the older one takes over.
class KeyGrabbing {
public:
    using PressHandler = std::function<void(const HotKeyPress&)>;

    virtual ~KeyGrabbing() = default;

    // The key of `macKeyCode` is the key that has the symbol the code stands for on a US keyboard
    // ("K", Space, F5), wherever the keymap puts it.
    virtual HotKeyRegistration registerHotKey(std::uint32_t macKeyCode, std::uint32_t carbonModifiers, HotKeyId id) = 0;
    // The key is whichever key types `character` on the layout in force: with Shift when the
    // chord holds Shift, without it otherwise, so the chord pressed is the one its text shows.
    // When the layout changes the key is looked up again. notOnThisKeyboard when the layout
    // types the character on no key at that level.
    virtual HotKeyRegistration registerCharacterHotKey(char32_t character, std::uint32_t carbonModifiers,
                                                       HotKeyId id) = 0;
    // Unknown or already removed references are ignored.
    virtual void unregisterHotKey(HotKeyRef ref) = 0;
    // Called once per press (never for auto-repeat), on the GUI thread, from the event loop.
    virtual void setPressHandler(PressHandler handler) = 0;
};

} // namespace quorbi::x11
