#pragma once

#include "triggers/HotkeyText.h"

#include <QString>

#include <optional>

class QKeyEvent;

namespace quorbi::triggers {

// One key press as a key-chord recording keeps it: the event in the form hot-key text is
// matched against (key code, the four modifier flags) and Qt's key, which names the key by the
// character it types with Shift and without Control or Alt.
struct RecordedKeyPress {
    HotkeyKeyEvent event;
    int qtKey = 0;
};

bool operator==(const RecordedKeyPress& a, const RecordedKeyPress& b);

RecordedKeyPress recordedKeyPress(const QKeyEvent& event);

// The glyphs of the held modifiers in the order ⌃ ⌥ ⇧ ⌘ (Control, Alt, Shift, Super).
QString modifierGlyphs(std::uint64_t modifierFlags);

// The key's name as a recorder writes it: "Return" (the main Return key only), "Tab" (Backtab
// too), "Space", "Delete" (Backspace), "⌦" (forward delete), the four arrows, "F1" to "F20";
// otherwise the one character Qt names the key by, upper-cased. Empty for a key with no such
// name (Home, media keys, the keypad's Enter, a character whose upper case is longer than one).
QString recordedKeyName(const RecordedKeyPress& press);

// The hot-key text of the chord: the glyphs, then the key name. Nothing when the key has no
// name, when no modifier is held and bare keys are not allowed, or when the hot-key parser
// would not accept the text (so a recorder never writes a chord that cannot be registered).
std::optional<QString> recordedHotkeyText(const RecordedKeyPress& press, bool allowBareKeys);

} // namespace quorbi::triggers
