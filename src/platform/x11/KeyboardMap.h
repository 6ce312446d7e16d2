#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xkb_context;
struct xkb_keymap;

namespace quorbi::x11 {

// One snapshot of the keyboard's XKB keymap: which X keycodes produce a keysym, which keys type a
// character in one layout, which keysym a keycode produces without modifiers, and which real
// modifiers carry Alt, Super and NumLock (they differ between keymaps, so they are looked up,
// never assumed).
class KeyboardMap {
public:
    ~KeyboardMap();
    KeyboardMap(const KeyboardMap&) = delete;
    KeyboardMap& operator=(const KeyboardMap&) = delete;

    // The server's current keymap of the core keyboard; the connection must have the XKB
    // extension set up. Nothing when the server does not hand out a keymap.
    static std::unique_ptr<KeyboardMap> fromServer(xcb_connection_t* connection, std::int32_t deviceId);
    // A keymap compiled from rule names (layout "us", ...), for use without a server.
    static std::unique_ptr<KeyboardMap> fromNames(const char* layout, const char* variant = nullptr);

    // Keycodes whose unshifted symbol is `keysym` in any layout; when no key has it unshifted,
    // the keycodes that have it on any level.
    std::vector<xcb_keycode_t> keycodesForKeysym(std::uint32_t keysym) const;
    // Keycodes whose key types `character` in layout (XKB group) `layout`: with Shift held when
    // `shifted`, with no modifier otherwise. Empty when that layout types the character on no key
    // at that level (elsewhere, only with AltGr, or not at all).
    std::vector<xcb_keycode_t> keycodesTyping(char32_t character, bool shifted, std::uint32_t layout) const;
    // The unshifted symbol of the first layout, or nothing for a key without symbols.
    std::optional<std::uint32_t> keysymForKeycode(xcb_keycode_t keycode) const;

    // Real modifier masks (X core mask bits); 0 when the keymap has no key for the modifier.
    std::uint16_t altMask() const { return m_altMask; }
    std::uint16_t superMask() const { return m_superMask; }
    std::uint16_t numLockMask() const { return m_numLockMask; }

private:
    KeyboardMap(xkb_context* context, xkb_keymap* keymap);
    std::uint16_t realModifiersOfKeys(std::initializer_list<std::uint32_t> keysyms, bool locked) const;

    xkb_context* m_context;
    xkb_keymap* m_keymap;
    std::uint16_t m_altMask = 0;
    std::uint16_t m_superMask = 0;
    std::uint16_t m_numLockMask = 0;
};

} // namespace quorbi::x11
