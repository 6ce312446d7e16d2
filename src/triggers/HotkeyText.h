#pragma once

// Hot-key text: the stored form of every key chord ("⌥Space", "⌃⌥⇧⌘K", "Return", "←"). Modifier
// glyphs (⌘ Command, ⌥ Option, ⌃ Control, ⇧ Shift) followed by a key name. The recorders write
// the glyphs in the order ⌃ ⌥ ⇧ ⌘; readers accept them anywhere, repeated, among spaces and
// tabs, and read the key name without regard to case.
//
// Key names the parser knows, and so the only ones a recorder may write:
// - the words space, return, enter, escape, esc, delete, backspace, tab, grave, backtick, minus,
//   equal, leftbracket, rightbracket, semicolon, quote, comma, period, slash, backslash and f1 to
//   f20, in any case;
// - the characters ` - = [ ] ; ' , . / \ and 0 to 9, and the letters A to Z in either case (a
//   longer word is read by its first letter, "Home" as H);
// - the glyphs ⌦ ← → ↓ ↑, and the private-use characters a platform reports for F1 to F20
//   (U+F704 to U+F717), Insert and Help (U+F727, U+F746), Home (U+F729), End (U+F72B), Page Up
//   (U+F72C) and Page Down (U+F72D);
// - the characters a US keyboard types with Shift: ! @ # $ % ^ & * ( ) _ + { } | : " < > ? ~;
// - with ⌃ in the text, one control character U+0000 to U+001F, as a key typed with Control
//   types it (Control-K types U+000B).
// Nothing else: other characters ("§", "£", "é") have no key code and give no chord.
//
// Letters and the keys named for what they do (Space, Return, F5, ←, ...) are keys: the key
// with that letter or function, wherever the layout puts it. Punctuation and digits, as
// characters or by their words ("minus"), are characters: the chord is the key that types the
// character on the layout in force, with Shift exactly when the text has ⇧. "⇧?" is Shift and
// the key that types "?" with Shift; "!" is a key that types "!" without Shift, which a French
// layout has and a US one does not. A layout that does not type the character at that level
// has no such chord. Key events are matched the same way, by the character the key typed.

#include <QString>

#include <cstdint>
#include <optional>

namespace quorbi::triggers {

// Carbon modifier mask bits, as hot keys are registered with.
namespace CarbonModifier {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
} // namespace CarbonModifier

struct ParsedHotkey {
    std::uint32_t keyCode = 0; // macOS virtual key code
    std::uint32_t modifiers = 0; // Carbon modifier mask
    // Set when the key name is a character (punctuation or a digit): the chord is whichever key
    // types it on the layout in force, and `keyCode`, the key that types it on a US keyboard, is
    // not what is registered.
    std::optional<char32_t> character = std::nullopt;
    friend bool operator==(const ParsedHotkey&, const ParsedHotkey&) = default;
};

// A key event as the in-application key monitor sees it.
struct HotkeyKeyEvent {
    std::uint64_t modifierFlags = 0; // event flags (Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000)
    std::uint16_t keyCode = 0; // macOS virtual key code
    // What the key types with Shift applied and no other modifier ("?" for Shift-slash on a US
    // keyboard); empty when the key types nothing.
    QString charactersIgnoringModifiers;
};

// The key code and Carbon mask of the chord, and its character when the name is one, or nothing
// when the text names no key.
std::optional<ParsedHotkey> parseHotkeyString(const QString& text);

// The key code of a key name (glyphs already removed, trimmed), or nothing. A character's key
// code is that of the US key that types it, unshifted or with Shift.
std::optional<std::uint32_t> keyCodeForName(const QString& name);

// Whether the key event is the chord the text describes: the same four modifiers, then named keys
// (space, return, enter, escape, esc, delete, backspace, tab, the glyphs, F-keys, private-use
// and control characters) by key code and every other name by the character the key typed;
// an event that typed no character matches none of those.
bool eventMatchesHotkey(const HotkeyKeyEvent& event, const QString& text);

} // namespace quorbi::triggers
