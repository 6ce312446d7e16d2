#pragma once

#include <QKeySequence>
#include <QString>

#include <optional>

namespace quorbi {

// The key equivalent a menu item shows for a hot-key text: one character, or a named key, with
// the modifiers of the text's glyphs (⌘ command, ⌥ option, ⌃ control, ⇧ shift).
struct KeyEquivalent {
    enum class Key {
        character, // `character` holds one user-perceived character, lower-cased (" " for space)
        returnKey,
        escape,
        deleteKey, // erases backwards: the Backspace key
        tab,
        function, // `functionNumber` is 1 to 20
        forwardDelete,
        upArrow,
        downArrow,
        leftArrow,
        rightArrow,
        insert,
        home,
        end,
        pageUp,
        pageDown,
    };
    struct Modifiers {
        bool command = false;
        bool option = false;
        bool control = false;
        bool shift = false;
        friend bool operator==(const Modifiers&, const Modifiers&) = default;
    };

    Key key = Key::character;
    QString character;
    int functionNumber = 0;
    Modifiers modifiers;

    // The Qt form for a menu action: command → Meta (the Super key, as the hot keys are
    // grabbed), option → Alt, control → Ctrl, shift → Shift.
    QKeySequence keySequence() const;

    friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;
};

// The key part of a hot-key text (glyphs removed, trimmed), compared after lower-casing:
// "space" is the space character; "return"/"enter", "escape"/"esc", "delete"/"backspace" and
// "tab" are their keys; "f1" to "f20" are function keys; the word names of the hot-key text
// ("minus", "comma", "slash", "grave", …) are their characters; any other text of exactly one
// user-perceived character is that character, lower-cased. Nothing for the empty text and for
// any other longer word: such a word names a key no menu can show, and its first letter would
// name another key.
std::optional<KeyEquivalent> keyEquivalentForName(const QString& name);

// Every modifier glyph is taken out of the text wherever it stands (a repeated glyph counts
// once), the rest is trimmed of spaces, tabs and the other space separators (not line breaks)
// and looked up with keyEquivalentForName. Nothing when that names no key, whatever the
// modifiers.
std::optional<KeyEquivalent> parseKeyEquivalent(const QString& hotkeyText);

} // namespace quorbi
