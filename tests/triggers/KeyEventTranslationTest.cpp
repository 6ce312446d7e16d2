/*
 * Checks the translation of Qt key events into the form that hot-key texts are compared with. The
 * first table runs an event through hotkeyKeyEvent and compares its key code, modifier flags and
 * character. The second passes the translated event on to eventMatchesHotkey, so it covers
 * translation and text matching together. The rows share no state, and no widget or event loop
 * takes part.
 */
#include "triggers/KeyEventTranslation.h"

#include "platform/x11/InputEvent.h"

#include "QtPrinters.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

// The rows pair Qt's Meta with command and Alt with option; Shift and Control keep their names.
constexpr std::uint64_t shiftFlag = x11::InputEventFlags::shift;
constexpr std::uint64_t controlFlag = x11::InputEventFlags::control;
constexpr std::uint64_t optionFlag = x11::InputEventFlags::option;
constexpr std::uint64_t commandFlag = x11::InputEventFlags::command;

struct TranslationCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text; // UTF-8
    std::uint32_t keysym; // 0: the event carries none, as on the offscreen platform
    // 0 is the code of the A key and also what a character that no US key types gets, so in rows
    // with 0 it is the character that tells the two apart.
    std::uint16_t keyCode;
    // KeypadModifier is expected to leave no flag; keypad Enter differs from Return by its key
    // code alone, 76 against 36.
    std::uint64_t flags;
    // Empty for Escape, Return and the arrows, even where Qt's text holds a control character.
    // Space does have a character, " ".
    const char* characters;
};

void PrintTo(const TranslationCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyEventTranslation : public ::testing::TestWithParam<TranslationCase> { };

TEST_P(KeyEventTranslation, GivesKeyCodeModifiersAndCharacter)
{
    const TranslationCase& c = GetParam();
    // The keysym goes in as the native virtual key, with scan code and native modifiers 0. A
    // keysym of 0 makes the translation fall back on Qt's key.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, 0, c.keysym, 0, QString::fromUtf8(c.text));
    const HotkeyKeyEvent translated = hotkeyKeyEvent(event);
    EXPECT_EQ(translated.keyCode, c.keyCode);
    EXPECT_EQ(translated.modifierFlags, c.flags);
    EXPECT_EQ(translated.charactersIgnoringModifiers, QString::fromUtf8(c.characters));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, KeyEventTranslation, ::testing::Values(
    // Without a keysym the key code comes from Qt's key.
    TranslationCase{"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 0, 53, 0, ""},
    TranslationCase{"return", Qt::Key_Return, Qt::NoModifier, "\r", 0, 36, 0, ""},
    TranslationCase{"keypad enter is not return", Qt::Key_Enter, Qt::KeypadModifier, "\r", 0, 76, 0, ""},
    TranslationCase{"left", Qt::Key_Left, Qt::NoModifier, "", 0, 123, 0, ""},
    TranslationCase{"right", Qt::Key_Right, Qt::NoModifier, "", 0, 124, 0, ""},
    TranslationCase{"down", Qt::Key_Down, Qt::NoModifier, "", 0, 125, 0, ""},
    TranslationCase{"up", Qt::Key_Up, Qt::NoModifier, "", 0, 126, 0, ""},
    TranslationCase{"f5", Qt::Key_F5, Qt::NoModifier, "", 0, 96, 0, ""},
    TranslationCase{"letter", Qt::Key_Z, Qt::NoModifier, "z", 0, 6, 0, "z"},
    TranslationCase{"alt space", Qt::Key_Space, Qt::AltModifier, " ", 0, 49, optionFlag, " "},
    // Control types a control character; the character is still the key's own.
    TranslationCase{"control letter", Qt::Key_K, Qt::ControlModifier, "\x0b", 0, 40, controlFlag, "k"},
    TranslationCase{"shift letter", Qt::Key_K, Qt::ShiftModifier, "K", 0, 40, shiftFlag, "K"},
    TranslationCase{"meta letter", Qt::Key_S, Qt::MetaModifier, "", 0, 1, commandFlag, "s"},
    TranslationCase{"all four", Qt::Key_S,
                    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, "", 0, 1,
                    shiftFlag | controlFlag | optionFlag | commandFlag, "S"},
    // A character typed with Shift: the US key that types it.
    TranslationCase{"shifted character", Qt::Key_Question, Qt::ShiftModifier, "?", 0, 44, shiftFlag, "?"},
    // On X the event's keysym decides: the layout already applied Shift to it.
    TranslationCase{"keysym of a shifted character", Qt::Key_Question, Qt::ShiftModifier, "?", XKB_KEY_question,
                    44, shiftFlag, "?"},
    TranslationCase{"keysym with control", Qt::Key_K, Qt::ControlModifier, "\x0b", XKB_KEY_k, 40, controlFlag, "k"},
    TranslationCase{"keysym of escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", XKB_KEY_Escape, 53, 0, ""},
    TranslationCase{"keysym of keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", XKB_KEY_KP_Enter, 76, 0, ""},
    // A character no US key types: no key code, the character all the same.
    TranslationCase{"latin-1 keysym", Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9", XKB_KEY_eacute, 0, 0, "\xc3\xa9"},
    TranslationCase{"unicode keysym", 0, Qt::NoModifier, "\xe2\x98\xba", 0x0100263A, 0, 0, "\xe2\x98\xba"},
    TranslationCase{"dead key types nothing", 0, Qt::NoModifier, "", XKB_KEY_dead_acute, 0, 0, ""}));
// clang-format on

struct MatchCase {
    const char* hotkey;
    int key;
    Qt::KeyboardModifiers modifiers;
    // May be empty for a key that still matches: with Meta held, A types nothing here, and the
    // character is taken from the key instead.
    const char* text;
    bool matches;
};

// std::hex stays set on the stream, which gtest goes on using, so decimal is restored at the end.
void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << '"' << c.hotkey << "\" against key 0x" << std::hex << c.key << std::dec;
}

class TranslatedEventMatching : public ::testing::TestWithParam<MatchCase> { };

// Follows an event through both steps. Control-K arrives with the text "\x0b", is translated to
// key code 40, the control flag and "k", and so matches "⌃K". Modifiers have to agree exactly:
// Shift-Z does not match "Z", nor Alt-Space "Space".
TEST_P(TranslatedEventMatching, MatchesTheHotkeyText)
{
    const MatchCase& c = GetParam();
    // This shorter constructor leaves the native values at 0, so each row here is translated from
    // Qt's key rather than from a keysym.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(eventMatchesHotkey(hotkeyKeyEvent(event), QString::fromUtf8(c.hotkey)), c.matches);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TranslatedEventMatching, ::testing::Values(
    MatchCase{"Space", Qt::Key_Space, Qt::NoModifier, " ", true},
    MatchCase{"Space", Qt::Key_Space, Qt::AltModifier, " ", false},
    MatchCase{"\u2325Space", Qt::Key_Space, Qt::AltModifier, " ", true},
    MatchCase{"Z", Qt::Key_Z, Qt::NoModifier, "z", true},
    MatchCase{"Z", Qt::Key_Z, Qt::ShiftModifier, "Z", false},
    MatchCase{"\u2303K", Qt::Key_K, Qt::ControlModifier, "\x0b", true},
    MatchCase{"\u21E7?", Qt::Key_Question, Qt::ShiftModifier, "?", true},
    MatchCase{"\u2318A", Qt::Key_A, Qt::MetaModifier, "", true},
    MatchCase{"Return", Qt::Key_Return, Qt::NoModifier, "\r", true},
    MatchCase{"Return", Qt::Key_Enter, Qt::KeypadModifier, "\r", false}));
// clang-format on

} // namespace
