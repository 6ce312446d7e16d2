#pragma once

// Hot-key text: the stored form of every key chord ("⌥Space", "⌃⌥⇧⌘K", "Return", "←"). Modifier
// glyphs (⌘ Command, ⌥ Option, ⌃ Control, ⇧ Shift) followed by a key name. The recorders write
// the glyphs in the order ⌃ ⌥ ⇧ ⌘; readers accept them anywhere, repeated, among spaces and
// tabs, and read the key name without regard to case.

#include <QString>

#include <cstdint>
#include <optional>

namespace quorbi {

// Carbon modifier mask bits, as hot keys are registered with.
namespace CarbonModifier {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
} // namespace CarbonModifier

struct ParsedHotkey {
    std::uint32_t keyCode = 0;   // macOS virtual key code
    std::uint32_t modifiers = 0; // Carbon modifier mask
    friend bool operator==(const ParsedHotkey&, const ParsedHotkey&) = default;
};

// A key event as the in-application key monitor sees it.
struct HotkeyKeyEvent {
    std::uint64_t modifierFlags = 0; // event flags (Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000)
    std::uint16_t keyCode = 0;       // macOS virtual key code
    QString charactersIgnoringModifiers; // empty when the key types nothing
};

// The key code and Carbon mask of the chord, or nothing when the text names no key.
std::optional<ParsedHotkey> parseHotkeyString(const QString& text);

// The key code of a key name (glyphs already removed, trimmed), or nothing.
std::optional<std::uint32_t> keyCodeForName(const QString& name);

// Whether the key event is the chord the text describes.
bool eventMatchesHotkey(const HotkeyKeyEvent& event, const QString& text);

} // namespace quorbi
