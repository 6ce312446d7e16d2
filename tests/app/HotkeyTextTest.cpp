/*
 * Checks how written hot keys become key codes and modifier masks, and how a key event is compared
 * with such text. Two tables drive the parser, one with forms a person might write and one with
 * the names the recorder produces. Separate tests cover the name lookup that falls back to a first
 * letter. The last table pairs events with texts, using event flag bits that differ from the masks
 * the parser returns.
 */
#include "app/HotkeyText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Short names keep the tables readable. These are the bits of a parsed hot key; the event flags
// further down use other values and must not be mixed with them.
constexpr std::uint32_t cmd = CarbonModifier::command;
constexpr std::uint32_t shift = CarbonModifier::shift;
constexpr std::uint32_t opt = CarbonModifier::option;
constexpr std::uint32_t ctrl = CarbonModifier::control;

// An empty expectation means that the text must be rejected, which is different from
// ParsedHotkey{0, 0}, the plain A key.
struct ParseCase {
    const char* text;
    std::optional<ParsedHotkey> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseHotkeyString : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHotkeyString, GivesKeyCodeAndCarbonMask)
{
    const ParseCase& c = GetParam();
    const auto parsed = parseHotkeyString(QString::fromUtf8(c.text));
    // This check is fatal because the comparisons below read both values; once it holds, one test
    // of parsed covers both. For "⌘" both are empty and the case ends here.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->keyCode, c.expected->keyCode);
        EXPECT_EQ(parsed->modifiers, c.expected->modifiers);
    }
}

// Spaces and tabs are dropped, modifiers may follow the key, and a repeated one counts once: "⌘⌘A"
// is code 0 with the command bit alone. "Home" is not in the name table, so its first letter
// decides and it gives H, code 4. That fallback covers letters only, so "10" gives nothing
// although "1" is a key, and "€uro" fails as well.
INSTANTIATE_TEST_SUITE_P(
    WrittenForms, ParseHotkeyString,
    ::testing::Values(
        ParseCase{"⌥Space", ParsedHotkey{49, opt}}, ParseCase{"⌘⇧K", ParsedHotkey{40, cmd | shift}},
        ParseCase{" ⌘ ⇧\tk ", ParsedHotkey{40, cmd | shift}}, ParseCase{"Space⌘", ParsedHotkey{49, cmd}},
        ParseCase{"⌃⌥⇧⌘Z", ParsedHotkey{6, ctrl | opt | shift | cmd}}, ParseCase{"⌘⌘A", ParsedHotkey{0, cmd}},
        ParseCase{"Return", ParsedHotkey{36, 0}}, ParseCase{"RETURN", ParsedHotkey{36, 0}},
        ParseCase{"enter", ParsedHotkey{36, 0}}, ParseCase{"esc", ParsedHotkey{53, 0}},
        ParseCase{"F10", ParsedHotkey{109, 0}}, ParseCase{"Home", ParsedHotkey{4, 0}},
        ParseCase{"backslash", ParsedHotkey{42, 0}}, ParseCase{"\\", ParsedHotkey{42, 0}},
        ParseCase{"minus", ParsedHotkey{27, 0}}, ParseCase{"-", ParsedHotkey{27, 0}},
        ParseCase{"1", ParsedHotkey{18, 0}}, ParseCase{"Tab", ParsedHotkey{48, 0}},
        ParseCase{"Delete", ParsedHotkey{51, 0}}, ParseCase{"⌥`", ParsedHotkey{50, opt}},
        ParseCase{"", std::nullopt}, ParseCase{"⌘", std::nullopt}, ParseCase{"   ", std::nullopt},
        ParseCase{"10", std::nullopt}, ParseCase{"\t", std::nullopt}, ParseCase{"€uro", std::nullopt},
        // a line break is not trimmed, so it is what the name starts with
        ParseCase{"\nK", std::nullopt}));

// Every name the hot-key recorder writes must parse, or a recorded chord would never be
// registered.
INSTANTIATE_TEST_SUITE_P(
    RecorderForms, ParseHotkeyString,
    ::testing::Values(
        // keys named by glyph
        ParseCase{"⌦", ParsedHotkey{117, 0}}, ParseCase{"⌘←", ParsedHotkey{123, cmd}},
        ParseCase{"⌥→", ParsedHotkey{124, opt}}, ParseCase{"⌃↓", ParsedHotkey{125, ctrl}},
        ParseCase{"⇧↑", ParsedHotkey{126, shift}},
        // function keys by name, F13 to F20 included, and as the characters they type
        ParseCase{"F1", ParsedHotkey{122, 0}}, ParseCase{"⌥F12", ParsedHotkey{111, opt}},
        ParseCase{"F13", ParsedHotkey{105, 0}}, ParseCase{"f20", ParsedHotkey{90, 0}},
        ParseCase{"\xEF\x9C\x84", ParsedHotkey{122, 0}},                // U+F704, F1
        ParseCase{"⌘\xEF\x9C\x90", ParsedHotkey{105, cmd}},             // U+F710, F13
        ParseCase{"\xEF\x9C\xA9", ParsedHotkey{115, 0}},                // U+F729, Home
        ParseCase{"\xEF\x9C\xAD", ParsedHotkey{121, 0}},                // U+F72D, Page Down
        // Control-modified keys type control characters
        ParseCase{"⌃\x0B", ParsedHotkey{40, ctrl}},                     // Control-K
        ParseCase{"⌃\x01", ParsedHotkey{0, ctrl}},                      // Control-A
        ParseCase{"⌃\t", ParsedHotkey{34, ctrl}},                       // Control-I types a tab
        ParseCase{"⌃\r", ParsedHotkey{46, ctrl}},                       // Control-M types a return
        ParseCase{"⌃⌥\x1A", ParsedHotkey{6, ctrl | opt}},               // Control-Option-Z
        ParseCase{"⌃\x1B", ParsedHotkey{33, ctrl}},                     // Control-[
        ParseCase{"⌃\x1F", ParsedHotkey{27, ctrl}},                     // Control-minus
        // Option-modified keys type the Option layer's character, upper-cased by the recorder
        ParseCase{"⌥Å", ParsedHotkey{0, opt}}, ParseCase{"⌥˚", ParsedHotkey{40, opt}},
        ParseCase{"⌥Π", ParsedHotkey{35, opt}}, ParseCase{"⌥Ω", ParsedHotkey{6, opt}},
        ParseCase{"⌥¡", ParsedHotkey{18, opt}}, ParseCase{"⌥–", ParsedHotkey{27, opt}},
        ParseCase{"⌥÷", ParsedHotkey{44, opt}}, ParseCase{"⌥⇧Ø", ParsedHotkey{31, opt | shift}},
        ParseCase{"⌥⇧¿", ParsedHotkey{44, opt | shift}}, ParseCase{"⌥å", ParsedHotkey{0, opt}},
        // Shift-modified keys type the shifted character
        ParseCase{"⇧!", ParsedHotkey{18, shift}}, ParseCase{"⇧?", ParsedHotkey{44, shift}},
        ParseCase{"⌘⇧_", ParsedHotkey{27, cmd | shift}}, ParseCase{"⇧~", ParsedHotkey{50, shift}},
        // a control character without Control is not a chord the recorder writes
        ParseCase{"\x0B", std::nullopt}));

TEST(KeyCodeForName, LooksUpTheTableThenTheFirstLetter)
{
    EXPECT_EQ(keyCodeForName(QStringLiteral("SPACE")), 49u);
    EXPECT_EQ(keyCodeForName(QStringLiteral("quote")), 39u);
    // "Quartz" is no key name, so its first letter decides and the result is Q. "quote" also
    // begins with Q but is in the table, which is asked first, so it gives 39 and not 12.
    EXPECT_EQ(keyCodeForName(QStringLiteral("Quartz")), 12u); // Q
    EXPECT_EQ(keyCodeForName(QStringLiteral("m")), 46u);
    // An empty name has no first letter to fall back on and must give no code instead of failing
    // on the missing character.
    EXPECT_EQ(keyCodeForName(QString()), std::nullopt);
    EXPECT_EQ(keyCodeForName(QStringLiteral("\u00E9")), std::nullopt); // é
}

TEST(KeyCodeForName, EveryLetterHasItsOwnKey)
{
    // A set drops repeated codes, so a size of 26 proves that no two letters share a key.
    std::set<std::uint32_t> codes;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const auto code = keyCodeForName(QString(QChar(c)));
        // This asks whether a code is present, not whether it is nonzero; A has code 0 and still
        // passes.
        ASSERT_TRUE(code) << c;
        codes.insert(*code);
    }
    EXPECT_EQ(codes.size(), 26u);
}

// One event and the text it is held against. The key code and the characters are given separately
// because some names are decided by the one and some by the other.
struct MatchCase {
    const char* text;
    std::uint64_t flags;
    std::uint16_t keyCode;
    const char* characters;
    bool matches;
};

// The stream is set back to decimal after the flags, or the key code would print in hexadecimal
// too. The ⌘K case reads "⌘K" flags 100000 key 40.
void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" flags " << std::hex << c.flags << std::dec << " key " << c.keyCode;
}

class EventMatchesHotkey : public ::testing::TestWithParam<MatchCase> {};

TEST_P(EventMatchesHotkey, ComparesModifiersThenKey)
{
    const MatchCase& c = GetParam();
    // The characters go through UTF-8 decoding because the arrow and function keys type
    // private-use characters, written in the table as three bytes each.
    const HotkeyKeyEvent event{c.flags, c.keyCode, QString::fromUtf8(c.characters)};
    EXPECT_EQ(eventMatchesHotkey(event, QString::fromUtf8(c.text)), c.matches);
}

// Each flag is a single bit, so they combine with |. The first four must agree exactly with the
// text, while Caps Lock and the numeric pad bit are ignored: Space still matches with Caps Lock
// on, but not with Shift held.
constexpr std::uint64_t fShift = 0x20000;
constexpr std::uint64_t fCtrl = 0x40000;
constexpr std::uint64_t fOpt = 0x80000;
constexpr std::uint64_t fCmd = 0x100000;
constexpr std::uint64_t fCapsLock = 0x10000;
constexpr std::uint64_t fNumericPad = 0x200000;

// Plain names are compared with the typed characters, so "-" matches key 27 while "minus" does
// not, and "K" fails when the event carries no characters. Glyph and function-key names go by key
// code: "←" matches 123 but not 124, and "⌘⌦" matches even with empty characters. The recorder's
// odd forms do so too, so Control with character 0x0B matches key 40 although the event says "k".
// Modifiers must agree in each case, which is why "⌦" fails with Command held.
INSTANTIATE_TEST_SUITE_P(
    Table, EventMatchesHotkey,
    ::testing::Values(MatchCase{"Space", 0, 49, " ", true}, MatchCase{"Space", fShift, 49, " ", false},
                      MatchCase{"Space", fCapsLock, 49, " ", true}, MatchCase{"⌘K", fCmd, 40, "k", true},
                      MatchCase{"⌘K", fCmd | fOpt, 40, "k", false}, MatchCase{"⌘k", fCmd, 40, "k", true},
                      MatchCase{"-", 0, 27, "-", true}, MatchCase{"minus", 0, 27, "-", false},
                      MatchCase{"1", 0, 18, "1", true}, MatchCase{"Return", 0, 36, "\r", true},
                      MatchCase{"enter", 0, 76, "\x03", false}, MatchCase{"esc", 0, 53, "\x1b", true},
                      MatchCase{"Tab", 0, 48, "\t", true}, MatchCase{"Backspace", 0, 51, "\x7f", true},
                      MatchCase{"Home", 0, 115, "", false}, MatchCase{"K", 0, 40, "", false},
                      MatchCase{"⌥Space", fOpt | fNumericPad, 49, " ", true},
                      // names the recorder writes for keys whose characters say something else
                      MatchCase{"←", 0, 123, "\xEF\x9C\x82", true}, MatchCase{"←", 0, 124, "\xEF\x9C\x83", false},
                      MatchCase{"⌦", fCmd, 117, "\xEF\x9C\xA8", false}, MatchCase{"⌘⌦", fCmd, 117, "", true},
                      MatchCase{"F5", 0, 96, "\xEF\x9C\x88", true}, MatchCase{"F5", 0, 97, "", false},
                      MatchCase{"⌃\x0B", fCtrl, 40, "k", true}, MatchCase{"⌃\x0B", fCtrl, 38, "j", false},
                      MatchCase{"⌥˚", fOpt, 40, "k", true}, MatchCase{"⇧!", fShift, 18, "!", true},
                      MatchCase{"⇧!", fShift, 19, "@", false}));

} // namespace
