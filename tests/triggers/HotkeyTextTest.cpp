#include "triggers/HotkeyText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

using namespace quorbi;
using namespace quorbi::triggers;

namespace quorbi {
void PrintTo(const ParsedHotkey& parsed, std::ostream* os)
{
    *os << "{key code " << parsed.keyCode << ", mask 0x" << std::hex << parsed.modifiers;
    if (parsed.character)
        *os << ", character U+" << std::uint32_t(*parsed.character);
    *os << std::dec << '}';
}
} // namespace quorbi

namespace {

constexpr std::uint32_t cmd = CarbonModifier::command;
constexpr std::uint32_t shift = CarbonModifier::shift;
constexpr std::uint32_t opt = CarbonModifier::option;
constexpr std::uint32_t ctrl = CarbonModifier::control;

struct ParseCase {
    const char* text;
    std::optional<ParsedHotkey> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseHotkeyString : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseHotkeyString, GivesKeyCodeCarbonMaskAndCharacter)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(parseHotkeyString(QString::fromUtf8(c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WrittenForms, ParseHotkeyString,
    ::testing::Values(ParseCase{"⌥Space", ParsedHotkey{49, opt}}, ParseCase{"⌘⇧K", ParsedHotkey{40, cmd | shift}},
                      ParseCase{" ⌘ ⇧\tk ", ParsedHotkey{40, cmd | shift}}, ParseCase{"Space⌘", ParsedHotkey{49, cmd}},
                      ParseCase{"⌃⌥⇧⌘Z", ParsedHotkey{6, ctrl | opt | shift | cmd}},
                      ParseCase{"⌘⌘A", ParsedHotkey{0, cmd}}, ParseCase{"Return", ParsedHotkey{36, 0}},
                      ParseCase{"RETURN", ParsedHotkey{36, 0}}, ParseCase{"enter", ParsedHotkey{36, 0}},
                      ParseCase{"esc", ParsedHotkey{53, 0}}, ParseCase{"F10", ParsedHotkey{109, 0}},
                      ParseCase{"Home", ParsedHotkey{4, 0}}, ParseCase{"backslash", ParsedHotkey{42, 0, U'\\'}},
                      ParseCase{"\\", ParsedHotkey{42, 0, U'\\'}}, ParseCase{"minus", ParsedHotkey{27, 0, U'-'}},
                      ParseCase{"-", ParsedHotkey{27, 0, U'-'}}, ParseCase{"1", ParsedHotkey{18, 0, U'1'}},
                      ParseCase{"Tab", ParsedHotkey{48, 0}}, ParseCase{"Delete", ParsedHotkey{51, 0}},
                      ParseCase{"⌥`", ParsedHotkey{50, opt, U'`'}}, ParseCase{"", std::nullopt},
                      ParseCase{"⌘", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"10", std::nullopt},
                      ParseCase{"\t", std::nullopt}, ParseCase{"€uro", std::nullopt},
                      // a line break is not trimmed, so it is what the name starts with
                      ParseCase{"\nK", std::nullopt}));

// Every name the hot-key recorder writes must parse, or a recorded chord would never be
// registered.
INSTANTIATE_TEST_SUITE_P(RecorderForms, ParseHotkeyString,
                         ::testing::Values(
                             // keys named by glyph
                             ParseCase{"⌦", ParsedHotkey{117, 0}}, ParseCase{"⌘←", ParsedHotkey{123, cmd}},
                             ParseCase{"⌥→", ParsedHotkey{124, opt}}, ParseCase{"⌃↓", ParsedHotkey{125, ctrl}},
                             ParseCase{"⇧↑", ParsedHotkey{126, shift}},
                             // function keys by name, F13 to F20 included, and as the characters they type
                             ParseCase{"F1", ParsedHotkey{122, 0}}, ParseCase{"⌥F12", ParsedHotkey{111, opt}},
                             ParseCase{"F13", ParsedHotkey{105, 0}}, ParseCase{"f20", ParsedHotkey{90, 0}},
                             ParseCase{"\xEF\x9C\x84", ParsedHotkey{122, 0}}, // U+F704, F1
                             ParseCase{"⌘\xEF\x9C\x90", ParsedHotkey{105, cmd}}, // U+F710, F13
                             ParseCase{"\xEF\x9C\xA9", ParsedHotkey{115, 0}}, // U+F729, Home
                             ParseCase{"\xEF\x9C\xAD", ParsedHotkey{121, 0}}, // U+F72D, Page Down
                             // Control-modified keys type control characters
                             ParseCase{"⌃\x0B", ParsedHotkey{40, ctrl}}, // Control-K
                             ParseCase{"⌃\x01", ParsedHotkey{0, ctrl}}, // Control-A
                             ParseCase{"⌃\t", ParsedHotkey{34, ctrl}}, // Control-I types a tab
                             ParseCase{"⌃\r", ParsedHotkey{46, ctrl}}, // Control-M types a return
                             ParseCase{"⌃⌥\x1A", ParsedHotkey{6, ctrl | opt}}, // Control-Option-Z
                             ParseCase{"⌃\x1B", ParsedHotkey{33, ctrl}}, // Control-[
                             ParseCase{"⌃\x1F", ParsedHotkey{27, ctrl}}, // Control-minus
                             // Shift-modified keys type the shifted character; the key code is the US key's,
                             // the character what the layout in force is asked for
                             ParseCase{"⇧!", ParsedHotkey{18, shift, U'!'}},
                             ParseCase{"⇧?", ParsedHotkey{44, shift, U'?'}},
                             ParseCase{"⌘⇧_", ParsedHotkey{27, cmd | shift, U'_'}},
                             ParseCase{"⇧~", ParsedHotkey{50, shift, U'~'}},
                             // a character without its US Shift is still that character
                             ParseCase{"⌘!", ParsedHotkey{18, cmd, U'!'}},
                             // a control character without Control is not a chord the recorder writes
                             ParseCase{"\x0B", std::nullopt}));

// Option never changes what a key types here, so no recorded text holds a character of a
// keyboard's Option layer; characters other layouts type unshifted or with Shift are not US keys
// in disguise and name no key.
INSTANTIATE_TEST_SUITE_P(OtherLayoutsCharacters, ParseHotkeyString,
                         ::testing::Values(ParseCase{"⌃§", std::nullopt}, ParseCase{"⇧£", std::nullopt},
                                           ParseCase{"⌘€", std::nullopt}, ParseCase{"⇧°", std::nullopt},
                                           ParseCase{"⌃Ç", std::nullopt}, ParseCase{"⇧º", std::nullopt},
                                           ParseCase{"⌘µ", std::nullopt}, ParseCase{"⌥Å", std::nullopt},
                                           ParseCase{"⌥˚", std::nullopt}, ParseCase{"⌥Ω", std::nullopt},
                                           ParseCase{"⌥⇧Ø", std::nullopt}, ParseCase{"⌥÷", std::nullopt},
                                           ParseCase{"⌥–", std::nullopt}, ParseCase{"⌥¡", std::nullopt},
                                           ParseCase{"⌃Ü", std::nullopt}, ParseCase{"⌃é", std::nullopt}));

// Every name the parser knows and the key code it stands for, written out in full so that two
// codes swapped between rows are caught.
struct NameRow {
    const char* name;
    std::uint32_t keyCode;
    char32_t character = 0; // 0: the name is a key, not a character
};

const NameRow keyNameTable[] = {
    {"space", 49},
    {"return", 36},
    {"enter", 36},
    {"escape", 53},
    {"esc", 53},
    {"delete", 51},
    {"backspace", 51},
    {"tab", 48},
    {"`", 50, U'`'},
    {"grave", 50, U'`'},
    {"backtick", 50, U'`'},
    {"-", 27, U'-'},
    {"minus", 27, U'-'},
    {"=", 24, U'='},
    {"equal", 24, U'='},
    {"[", 33, U'['},
    {"leftbracket", 33, U'['},
    {"]", 30, U']'},
    {"rightbracket", 30, U']'},
    {";", 41, U';'},
    {"semicolon", 41, U';'},
    {"'", 39, U'\''},
    {"quote", 39, U'\''},
    {",", 43, U','},
    {"comma", 43, U','},
    {".", 47, U'.'},
    {"period", 47, U'.'},
    {"/", 44, U'/'},
    {"slash", 44, U'/'},
    {"\\", 42, U'\\'},
    {"backslash", 42, U'\\'},
    {"f1", 122},
    {"f2", 120},
    {"f3", 99},
    {"f4", 118},
    {"f5", 96},
    {"f6", 97},
    {"f7", 98},
    {"f8", 100},
    {"f9", 101},
    {"f10", 109},
    {"f11", 103},
    {"f12", 111},
    {"f13", 105},
    {"f14", 107},
    {"f15", 113},
    {"f16", 106},
    {"f17", 64},
    {"f18", 79},
    {"f19", 80},
    {"f20", 90},
    {"0", 29, U'0'},
    {"1", 18, U'1'},
    {"2", 19, U'2'},
    {"3", 20, U'3'},
    {"4", 21, U'4'},
    {"5", 23, U'5'},
    {"6", 22, U'6'},
    {"7", 26, U'7'},
    {"8", 28, U'8'},
    {"9", 25, U'9'},
};

const NameRow letterTable[] = {
    {"A", 0},  {"B", 11}, {"C", 8},  {"D", 2},  {"E", 14}, {"F", 3},  {"G", 5},  {"H", 4},  {"I", 34},
    {"J", 38}, {"K", 40}, {"L", 37}, {"M", 46}, {"N", 45}, {"O", 31}, {"P", 35}, {"Q", 12}, {"R", 15},
    {"S", 1},  {"T", 17}, {"U", 32}, {"V", 9},  {"W", 13}, {"X", 7},  {"Y", 16}, {"Z", 6},
};

const NameRow recordedNameTable[] = {
    {"⌦", 117},
    {"←", 123},
    {"→", 124},
    {"↓", 125},
    {"↑", 126},
    // U+F704 to U+F717: F1 to F20
    {"\xEF\x9C\x84", 122},
    {"\xEF\x9C\x85", 120},
    {"\xEF\x9C\x86", 99},
    {"\xEF\x9C\x87", 118},
    {"\xEF\x9C\x88", 96},
    {"\xEF\x9C\x89", 97},
    {"\xEF\x9C\x8A", 98},
    {"\xEF\x9C\x8B", 100},
    {"\xEF\x9C\x8C", 101},
    {"\xEF\x9C\x8D", 109},
    {"\xEF\x9C\x8E", 103},
    {"\xEF\x9C\x8F", 111},
    {"\xEF\x9C\x90", 105},
    {"\xEF\x9C\x91", 107},
    {"\xEF\x9C\x92", 113},
    {"\xEF\x9C\x93", 106},
    {"\xEF\x9C\x94", 64},
    {"\xEF\x9C\x95", 79},
    {"\xEF\x9C\x96", 80},
    {"\xEF\x9C\x97", 90},
    // U+F727 Insert, U+F746 Help, U+F729 Home, U+F72B End, U+F72C Page Up, U+F72D Page Down
    {"\xEF\x9C\xA7", 114},
    {"\xEF\x9D\x86", 114},
    {"\xEF\x9C\xA9", 115},
    {"\xEF\x9C\xAB", 119},
    {"\xEF\x9C\xAC", 116},
    {"\xEF\x9C\xAD", 121},
    // the US Shift layer
    {"!", 18, U'!'},
    {"@", 19, U'@'},
    {"#", 20, U'#'},
    {"$", 21, U'$'},
    {"%", 23, U'%'},
    {"^", 22, U'^'},
    {"&", 26, U'&'},
    {"*", 28, U'*'},
    {"(", 25, U'('},
    {")", 29, U')'},
    {"_", 27, U'_'},
    {"+", 24, U'+'},
    {"{", 33, U'{'},
    {"}", 30, U'}'},
    {"|", 42, U'|'},
    {":", 41, U':'},
    {"\"", 39, U'"'},
    {"<", 43, U'<'},
    {">", 47, U'>'},
    {"?", 44, U'?'},
    {"~", 50, U'~'},
};

void expectRow(const NameRow& row)
{
    const QString name = QString::fromUtf8(row.name);
    const std::optional<char32_t> character = row.character ? std::optional<char32_t>(row.character) : std::nullopt;
    for (const QString& written : {name, name.toUpper(), name.toLower()}) {
        EXPECT_EQ(keyCodeForName(written), row.keyCode) << row.name;
        EXPECT_EQ(parseHotkeyString(QStringLiteral("⌃⌥") + written), ParsedHotkey({row.keyCode, ctrl | opt, character}))
            << row.name;
        EXPECT_EQ(parseHotkeyString(QStringLiteral(" ⇧ ") + written + QStringLiteral("\t⌘")),
                  ParsedHotkey({row.keyCode, shift | cmd, character}))
            << row.name;
    }
}

TEST(KeyCodeForName, EveryLetterHasItsOwnKey)
{
    std::set<std::uint32_t> codes;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const auto code = keyCodeForName(QString(QChar(c)));
        ASSERT_TRUE(code) << c;
        codes.insert(*code);
    }
    EXPECT_EQ(codes.size(), 26u);
}

TEST(HotkeyTextTables, EveryKeyNameGivesItsKeyCode)
{
    for (const NameRow& row : keyNameTable)
        expectRow(row);
}

TEST(HotkeyTextTables, EveryLetterGivesItsKeyCode)
{
    for (const NameRow& row : letterTable)
        expectRow(row);
}

TEST(HotkeyTextTables, EveryRecordedKeyNameGivesItsKeyCode)
{
    for (const NameRow& row : recordedNameTable)
        expectRow(row);
}

TEST(KeyCodeForName, LooksUpTheTableThenTheFirstLetter)
{
    EXPECT_EQ(keyCodeForName(QStringLiteral("SPACE")), 49u);
    EXPECT_EQ(keyCodeForName(QStringLiteral("quote")), 39u);
    EXPECT_EQ(keyCodeForName(QStringLiteral("Quartz")), 12u); // Q
    EXPECT_EQ(keyCodeForName(QStringLiteral("m")), 46u);
    EXPECT_EQ(keyCodeForName(QString()), std::nullopt);
    EXPECT_EQ(keyCodeForName(QStringLiteral("\u00E9")), std::nullopt); // é
}

struct MatchCase {
    const char* text;
    std::uint64_t flags;
    std::uint16_t keyCode;
    const char* characters;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" flags " << std::hex << c.flags << std::dec << " key " << c.keyCode;
}

class EventMatchesHotkey : public ::testing::TestWithParam<MatchCase> { };

TEST_P(EventMatchesHotkey, ComparesModifiersThenKey)
{
    const MatchCase& c = GetParam();
    const HotkeyKeyEvent event{c.flags, c.keyCode, QString::fromUtf8(c.characters)};
    EXPECT_EQ(eventMatchesHotkey(event, QString::fromUtf8(c.text)), c.matches);
}

constexpr std::uint64_t fShift = 0x20000;
constexpr std::uint64_t fCtrl = 0x40000;
constexpr std::uint64_t fOpt = 0x80000;
constexpr std::uint64_t fCmd = 0x100000;
constexpr std::uint64_t fCapsLock = 0x10000;
constexpr std::uint64_t fNumericPad = 0x200000;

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
                      MatchCase{"F20", 0, 90, "", true}, MatchCase{"\xEF\x9C\xA9", 0, 115, "", true}));

// Characters are compared as the key typed them, so a chord follows its character to wherever
// the user's layout puts it.
INSTANTIATE_TEST_SUITE_P(Characters, EventMatchesHotkey,
                         ::testing::Values(
                             // US: Shift-slash types "?"
                             MatchCase{"⇧?", fShift, 44, "?", true},
                             // German: Shift and the key right of 0 type "?"; Shift and the US slash key type "_"
                             MatchCase{"⇧?", fShift, 27, "?", true}, MatchCase{"⇧?", fShift, 44, "_", false},
                             // French: "!" sits unshifted on the key of the US slash
                             MatchCase{"!", 0, 44, "!", true}, MatchCase{"⇧!", fShift, 18, "!", true},
                             MatchCase{"⇧!", fShift, 19, "@", false}, MatchCase{"⇧!", fShift, 18, "1", false},
                             // without a character nothing tells what the key typed: its US key code is no
                             // guide on another layout, so neither the US key of "!" nor another matches
                             MatchCase{"⇧!", fShift, 18, "", false}, MatchCase{"⇧!", fShift, 19, "", false},
                             MatchCase{"⌘1", fCmd, 18, "", false},
                             // the text's Shift is the level the character is typed at, as the grab has it:
                             // "!" alone is not Shift-1 on a US keyboard, "⇧=" is not Shift-= (that types "+")
                             MatchCase{"!", fShift, 18, "!", false}, MatchCase{"⇧=", fShift, 24, "+", false},
                             // French: "1" is typed with Shift on the key of "&"
                             MatchCase{"⌘1", fCmd, 18, "&", false}, MatchCase{"⇧⌘1", fShift | fCmd, 18, "1", true},
                             MatchCase{"⇧K", fShift, 40, "K", true},
                             // Option does not change the character: no Option-layer character stands for a key
                             MatchCase{"⌥˚", fOpt, 40, "k", false}, MatchCase{"⌥§", fOpt, 22, "6", false},
                             // characters of other layouts match where they are typed
                             MatchCase{"⌥§", fOpt, 10, "§", true}, MatchCase{"⇧£", fShift, 20, "£", true},
                             MatchCase{"⌃é", fCtrl, 19, "é", true}, MatchCase{"⌃É", fCtrl, 19, "é", true},
                             MatchCase{"⇧°", fShift, 28, "8", false}));

} // namespace
