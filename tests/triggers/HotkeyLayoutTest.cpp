// What a hot-key text grabs under real keymaps, compiled from layout names as the X server's own
// rules would build them: punctuation and digits follow the layout in force to the key and level
// that type them, or are refused where it does not type them; letters and named keys keep their
// keys. Keycodes are the evdev ones every such keymap uses.
#include "platform/x11/KeyGrabber.h"
#include "platform/x11/KeyboardMap.h"
#include "triggers/HotkeyText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

// X core modifier masks of the keymaps the rules build: Alt on Mod1, Super on Mod4.
constexpr std::uint16_t xShift = 0x01;
constexpr std::uint16_t xControl = 0x04;
constexpr std::uint16_t xAlt = 0x08;
constexpr std::uint16_t xSuper = 0x40;

struct LayoutCase {
    const char* layout; // rule names, "us,de" for two layouts
    std::uint32_t active; // the layout (group) in force
    const char* text;
    std::vector<xcb_keycode_t> keycodes; // empty: refused
    std::uint16_t modifiers;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.layout << '[' << c.active << "] \"" << c.text << '"';
}

const x11::KeyboardMap* keymap(const std::string& layout)
{
    static std::map<std::string, std::unique_ptr<x11::KeyboardMap>> compiled;
    auto& entry = compiled[layout];
    if (!entry)
        entry = x11::KeyboardMap::fromNames(layout.c_str());
    return entry.get();
}

class HotkeyOnLayout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(HotkeyOnLayout, GrabsTheKeyAndLevelThatTypeIt)
{
    const LayoutCase& c = GetParam();
    const auto parsed = parseHotkeyString(QString::fromUtf8(c.text));
    ASSERT_TRUE(parsed);
    const x11::KeyboardMap* keyboard = keymap(c.layout);
    ASSERT_TRUE(keyboard) << "no keymap for " << c.layout;
    const auto target =
        x11::KeyGrabber::resolveChord(*keyboard, c.active, parsed->keyCode, parsed->character, parsed->modifiers);
    if (c.keycodes.empty()) {
        EXPECT_EQ(target.status, x11::HotKeyStatus::notOnThisKeyboard);
        EXPECT_TRUE(target.keycodes.empty());
        return;
    }
    EXPECT_EQ(target.status, x11::HotKeyStatus::noError);
    EXPECT_EQ(target.keycodes, c.keycodes);
    EXPECT_EQ(target.modifiers, c.modifiers);
}

INSTANTIATE_TEST_SUITE_P(US, HotkeyOnLayout,
                         ::testing::Values(
                             // the Shift layer: the text's ⇧ is the level the character is typed at
                             LayoutCase{"us", 0, "⇧!", {10}, xShift}, LayoutCase{"us", 0, "⌘⇧?", {61}, xShift | xSuper},
                             LayoutCase{"us", 0, "⌃⇧&", {16}, xShift | xControl},
                             LayoutCase{"us", 0, "⇧_", {20}, xShift},
                             // "(" is also the keypad's parenthesis key, which types it at every level
                             LayoutCase{"us", 0, "⇧(", {18, 187}, xShift},
                             // without ⇧ no US key types "!"; with ⇧ the "=" key types "+": nothing to grab
                             LayoutCase{"us", 0, "!", {}, 0}, LayoutCase{"us", 0, "⌘?", {}, 0},
                             LayoutCase{"us", 0, "⇧=", {}, 0},
                             // unshifted characters, by character and by word
                             LayoutCase{"us", 0, "⌘1", {10}, xSuper}, LayoutCase{"us", 0, "-", {20}, 0},
                             LayoutCase{"us", 0, "⌥minus", {20}, xAlt}, LayoutCase{"us", 0, "slash", {61}, 0},
                             // letters and named keys as before
                             LayoutCase{"us", 0, "K", {45}, 0}, LayoutCase{"us", 0, "⌥Space", {65}, xAlt},
                             LayoutCase{"us", 0, "⇧F5", {71}, xShift}));

INSTANTIATE_TEST_SUITE_P(French, HotkeyOnLayout,
                         ::testing::Values(
                             // "!" is unshifted on the key of the US slash; Shift there types "§"
                             LayoutCase{"fr", 0, "!", {61}, 0}, LayoutCase{"fr", 0, "⌘!", {61}, xSuper},
                             LayoutCase{"fr", 0, "⇧!", {}, 0},
                             // digits are the Shift level of the top row, "&" its unshifted level
                             LayoutCase{"fr", 0, "⇧⌘1", {10}, xShift | xSuper}, LayoutCase{"fr", 0, "⌘1", {}, 0},
                             LayoutCase{"fr", 0, "⌘&", {10}, xSuper}, LayoutCase{"fr", 0, "⇧?", {58}, xShift},
                             LayoutCase{"fr", 0, "-", {15}, 0},
                             // "#" is only on the AltGr level
                             LayoutCase{"fr", 0, "⇧#", {}, 0}, LayoutCase{"fr", 0, "#", {}, 0},
                             // the letter A is where the layout has it
                             LayoutCase{"fr", 0, "⌘A", {24}, xSuper}));

INSTANTIATE_TEST_SUITE_P(German, HotkeyOnLayout,
                         ::testing::Values(
                             // "#" and "+" have keys of their own, unshifted
                             LayoutCase{"de", 0, "⌘#", {51}, xSuper}, LayoutCase{"de", 0, "⇧#", {}, 0},
                             LayoutCase{"de", 0, "+", {35}, 0}, LayoutCase{"de", 0, "⇧+", {}, 0},
                             LayoutCase{"de", 0, "⇧?", {20}, xShift}, LayoutCase{"de", 0, "⇧(", {17, 187}, xShift},
                             LayoutCase{"de", 0, "⇧/", {16}, xShift}, LayoutCase{"de", 0, "/", {}, 0},
                             LayoutCase{"de", 0, "⌃-", {61}, xControl}, LayoutCase{"de", 0, "⇧_", {61}, xShift},
                             LayoutCase{"de", 0, "<", {94}, 0},
                             // "~" is only on the AltGr level
                             LayoutCase{"de", 0, "⇧~", {}, 0},
                             // Y and Z swap places and the letter keys follow them
                             LayoutCase{"de", 0, "Z", {29}, 0}));

// A keymap with two layouts: the one locked decides, not the first.
INSTANTIATE_TEST_SUITE_P(TwoLayouts, HotkeyOnLayout,
                         ::testing::Values(LayoutCase{"us,de", 0, "⇧?", {61}, xShift},
                                           LayoutCase{"us,de", 1, "⇧?", {20}, xShift},
                                           LayoutCase{"us,de", 1, "⇧(", {17, 187}, xShift},
                                           LayoutCase{"us,de", 1, "#", {51}, 0}, LayoutCase{"us,de", 0, "#", {}, 0},
                                           LayoutCase{"us,fr", 1, "!", {61}, 0}, LayoutCase{"us,fr", 1, "⇧!", {}, 0}));

} // namespace
