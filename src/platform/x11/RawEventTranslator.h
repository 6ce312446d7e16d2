#pragma once

#include "platform/x11/InputEvent.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quorbi::x11 {

class KeyboardMap;

// Turns XInput 2 raw key and button events into the events the trigger detectors read. Raw
// events carry neither modifier state nor the pointer's button mapping, so both are kept here:
// the modifiers held, per keycode, and the core pointer map, which raw events come before.
class RawEventTranslator {
public:
    // A raw key press or release. Keys of the four modifiers give one flags-changed event per
    // change of the set held; lock, level and group keys (Caps Lock, Num Lock, AltGr, ...) give
    // a flags-changed event that changes no modifier, since they are not keys typed while a
    // modifier is held; any other key gives a key-down on press. Nothing for the rest
    // (releases of typing keys, repeats, a second key of a modifier already held).
    std::optional<InputEvent> key(bool press, xcb_keycode_t keycode, const KeyboardMap* keyboard);

    // A raw button press or release, by the physical button the device reported. Nothing for
    // the wheel's steps and for buttons the map switches off.
    std::optional<InputEvent> button(bool press, std::uint32_t physicalButton) const;

    // The core pointer map: entry i is the logical button of physical button i + 1; 0 switches
    // it off. Buttons past the end are their own. Empty: every button is its own.
    void setPointerMapping(std::vector<std::uint8_t> map) { m_pointerMap = std::move(map); }
    const std::vector<std::uint8_t>& pointerMapping() const { return m_pointerMap; }

    // Forgets what is held: keys pressed while nobody listened are unknown.
    void resetKeys();
    std::uint64_t flags() const { return m_flags; }

private:
    enum class KeyKind { typing, modifier, lockOrLevel };
    static KeyKind kindOfKeysym(std::uint32_t keysym, std::uint64_t* flag);

    std::map<xcb_keycode_t, std::uint64_t> m_heldModifiers;
    std::set<xcb_keycode_t> m_heldLockKeys;
    std::uint64_t m_flags = 0;
    std::vector<std::uint8_t> m_pointerMap;
};

} // namespace quorbi::x11
