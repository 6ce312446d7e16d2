/*
 * Feeds key and button events to a RawEventTranslator by direct calls and compares the type, flags
 * and button number that come out. The key tests with a keymap look up a keycode in a layout built
 * by name and pass the translator that keycode with the keymap. The translator remembers which
 * keys are held from one call to the next, so the order of steps matters and no test shares a
 * translator with another. Button tests set a pointer map first, then press and release one
 * physical button and compare the pair with a table row.
 */
#include "platform/x11/RawEventTranslator.h"
#include "platform/x11/KeyboardMap.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

using namespace quorbi;
using namespace quorbi::x11;

namespace {

constexpr std::uint64_t C = InputEventFlags::control;
constexpr std::uint64_t S = InputEventFlags::shift;

// What a translated event says, for comparing sequences.
struct Seen {
    InputEventType type;
    std::uint64_t flags;
    friend bool operator==(const Seen&, const Seen&) = default;
    // Found by gtest when a comparison fails. The flags are bits, so they print in hex, and
    // std::dec puts the stream back for whatever is printed next.
    friend std::ostream& operator<<(std::ostream& os, const Seen& s)
    {
        return os << "{type " << static_cast<int>(s.type) << ", flags 0x" << std::hex << s.flags << std::dec << '}';
    }
};

class RawKeyTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyboard = KeyboardMap::fromNames("us");
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
        // keyboard without checking it again.
        ASSERT_TRUE(keyboard);
    }

    xcb_keycode_t keycodeOf(std::uint32_t keysym) const
    {
        const auto keycodes = keyboard->keycodesForKeysym(keysym);
        // ASSERT_ macros return without a value and cannot be used in a function that returns one,
        // hence EXPECT and the fallback below.
        EXPECT_FALSE(keycodes.empty()) << "keysym 0x" << std::hex << keysym;
        // X keycodes start at 8, so 0 cannot be mistaken for a real key.
        return keycodes.empty() ? 0 : keycodes.front();
    }

    // Presses (true) and releases (false) of keys by symbol; what comes out, in order.
    std::vector<Seen> run(const std::vector<std::pair<bool, std::uint32_t>>& steps)
    {
        std::vector<Seen> seen;
        for (const auto& [press, keysym] : steps) {
            // Steps that give no event leave no trace in the result, so an expected list may be
            // shorter than its steps. The translator belongs to the fixture: keys left down by one
            // run are still down in the next run of the same test.
            if (const auto event = translator.key(press, keycodeOf(keysym), keyboard.get()))
                seen.push_back({event->type, event->flags});
        }
        return seen;
    }

    std::unique_ptr<KeyboardMap> keyboard;
    RawEventTranslator translator;
};

TEST_F(RawKeyTranslation, ModifiersChangeTheFlagsOnceAndTypingKeysArePresses)
{
    // Nine steps give these six events. The second Control press and the release of the letter
    // give none, and neither does the release of the left Control, because the right one still
    // holds the flag. Only the release of the right Control brings the flags to 0.
    const std::vector<Seen> expected{{InputEventType::flagsChanged, C}, {InputEventType::flagsChanged, C | S},
                                     {InputEventType::keyDown, C | S},  {InputEventType::keyDown, C | S},
                                     {InputEventType::flagsChanged, C}, {InputEventType::flagsChanged, 0}};
    EXPECT_EQ(run({{true, XKB_KEY_Control_L},
                   {true, XKB_KEY_Shift_L},
                   {true, XKB_KEY_Control_R}, // a second Control changes nothing
                   {true, XKB_KEY_a},
                   {true, XKB_KEY_a}, // repeated by the server
                   {false, XKB_KEY_a},
                   {false, XKB_KEY_Shift_L},
                   {false, XKB_KEY_Control_L},
                   {false, XKB_KEY_Control_R}}),
              expected);
}

// Lock, level and group keys are not typed keys: while Control is held they change no modifier
// and are no key press, so nothing above the layer takes them for a shortcut.
class LockAndLevelKeys : public RawKeyTranslation, public ::testing::WithParamInterface<std::uint32_t> { };

TEST_P(LockAndLevelKeys, AreModifierChangesWithoutAModifier)
{
    const std::uint32_t lock = GetParam();
    // Six steps give four events: Control down, lock down, lock up, Control up. The middle two
    // carry Control unchanged, which shows that the lock key adds no flag of its own.
    const std::vector<Seen> expected{{InputEventType::flagsChanged, C},
                                     {InputEventType::flagsChanged, C},
                                     {InputEventType::flagsChanged, C},
                                     {InputEventType::flagsChanged, 0}};
    EXPECT_EQ(run({{true, XKB_KEY_Control_L},
                   {true, lock},
                   {true, lock}, // a repeat says nothing
                   {false, lock},
                   {false, lock}, // nor does a release of a key not down
                   {false, XKB_KEY_Control_L}}),
              expected);
}

// The test body runs once for each of these symbols. Each must sit on some key of the "us" keymap,
// or keycodeOf fails the test.
INSTANTIATE_TEST_SUITE_P(UsKeyboard, LockAndLevelKeys,
                         ::testing::Values(XKB_KEY_Caps_Lock, XKB_KEY_Num_Lock, XKB_KEY_Scroll_Lock,
                                           XKB_KEY_ISO_Level3_Shift, XKB_KEY_Mode_switch));

TEST_F(RawKeyTranslation, AltGrOfAnotherLayoutIsALevelKeyAndRightAltOfUsIsOption)
{
    const auto german = KeyboardMap::fromNames("de");
    ASSERT_TRUE(german);
    // The same physical key is put through both layouts, so it is fixed by keycode and not looked
    // up by symbol. The assertion below makes sure that the German keymap has the level key there.
    constexpr xcb_keycode_t rightAlt = 108;
    ASSERT_EQ(german->keysymForKeycode(rightAlt), XKB_KEY_ISO_Level3_Shift);
    // A translator of its own, so that the key held on the German layout does not count as already
    // down in the fixture's translator.
    RawEventTranslator onGerman;
    const auto altGr = onGerman.key(true, rightAlt, german.get());
    ASSERT_TRUE(altGr);
    EXPECT_EQ(Seen({altGr->type, altGr->flags}), Seen({InputEventType::flagsChanged, 0}));

    const auto alt = translator.key(true, rightAlt, keyboard.get());
    ASSERT_TRUE(alt);
    EXPECT_EQ(Seen({alt->type, alt->flags}), Seen({InputEventType::flagsChanged, InputEventFlags::option}));
}

TEST_F(RawKeyTranslation, ForgettingStartsFromNothingHeld)
{
    // The events do not matter here; the call only leaves both keys held.
    run({{true, XKB_KEY_Control_L}, {true, XKB_KEY_Caps_Lock}});
    translator.resetKeys();
    EXPECT_EQ(translator.flags(), 0u);
    // The Caps Lock still down counts as up: its next press is reported.
    const std::vector<Seen> expected{{InputEventType::flagsChanged, 0}};
    // Flags of 0 also show that the Control held before the reset is forgotten, since it would
    // otherwise appear in this event.
    EXPECT_EQ(run({{true, XKB_KEY_Caps_Lock}}), expected);
}

TEST(RawKeyTranslationWithoutKeymap, EveryKeyIsATypedKey)
{
    RawEventTranslator translator;
    // Without a keymap there is no symbol to tell a modifier or lock key by, so any press counts
    // as typing. The release gives nothing, as it does for a letter with a keymap.
    const auto event = translator.key(true, 37, nullptr);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, InputEventType::keyDown);
    EXPECT_EQ(translator.key(false, 37, nullptr), std::nullopt);
}

struct ButtonCase {
    const char* name;
    // Entry i is the logical number of physical button i + 1, and 0 switches the button off. With
    // an empty map the physical number is used as it is.
    std::vector<std::uint8_t> map;
    std::uint32_t physical;
    std::optional<InputEventType> press; // nothing: no event
    // Compared only when press holds a type; rows without an event put 0 here.
    std::int64_t buttonNumber;
};

// gtest finds this by argument-dependent lookup, so a failing row is shown by its name and button.
void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name << ", physical button " << c.physical;
}

class RawButtonTranslation : public ::testing::TestWithParam<ButtonCase> { };

TEST_P(RawButtonTranslation, AppliesThePointerMapBeforeNamingTheButton)
{
    const ButtonCase& c = GetParam();
    RawEventTranslator translator;
    translator.setPointerMapping(c.map);
    const auto down = translator.button(true, c.physical);
    const auto up = translator.button(false, c.physical);
    // Press and release must agree on whether there is an event. These are assertions because both
    // optionals are dereferenced below.
    ASSERT_EQ(down.has_value(), c.press.has_value());
    ASSERT_EQ(up.has_value(), c.press.has_value());
    if (!c.press)
        return;
    EXPECT_EQ(down->type, *c.press);
    // Relies on each release type having the value right after its press type in InputEventType.
    // Reordering that enum breaks this line.
    EXPECT_EQ(static_cast<std::uint32_t>(up->type), static_cast<std::uint32_t>(*c.press) + 1);
    EXPECT_EQ(down->buttonNumber, c.buttonNumber);
    EXPECT_EQ(up->buttonNumber, c.buttonNumber);
}

const std::vector<std::uint8_t> rightHanded{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<std::uint8_t> leftHanded{3, 2, 1, 4, 5, 6, 7, 8, 9, 10};

// Logical button 1 gives number 0, 3 gives 1 and 2 gives 2, while 4, 5 and 7 give no event. From 8
// on the number is the logical button less 5, so 8 gives 3 and 12 gives 7. In the "wheel moved"
// rows physical 8 maps to logical 4 and is silent, while physical 4 maps to logical 9 and gives 4.
INSTANTIATE_TEST_SUITE_P(
    Maps, RawButtonTranslation,
    ::testing::Values(ButtonCase{"no map", {}, 1, InputEventType::leftMouseDown, 0},
                      ButtonCase{"no map", {}, 3, InputEventType::rightMouseDown, 1},
                      ButtonCase{"no map", {}, 2, InputEventType::otherMouseDown, 2},
                      ButtonCase{"no map", {}, 4, std::nullopt, 0}, ButtonCase{"no map", {}, 7, std::nullopt, 0},
                      ButtonCase{"no map", {}, 8, InputEventType::otherMouseDown, 3},
                      ButtonCase{"no map", {}, 9, InputEventType::otherMouseDown, 4},
                      ButtonCase{"right-handed", rightHanded, 1, InputEventType::leftMouseDown, 0},
                      ButtonCase{"right-handed", rightHanded, 3, InputEventType::rightMouseDown, 1},
                      ButtonCase{"left-handed", leftHanded, 1, InputEventType::rightMouseDown, 1},
                      ButtonCase{"left-handed", leftHanded, 3, InputEventType::leftMouseDown, 0},
                      ButtonCase{"left-handed", leftHanded, 2, InputEventType::otherMouseDown, 2},
                      ButtonCase{"left-handed", leftHanded, 5, std::nullopt, 0},
                      ButtonCase{"left-handed", leftHanded, 8, InputEventType::otherMouseDown, 3},
                      // a button the map does not reach is its own
                      ButtonCase{"left-handed", leftHanded, 12, InputEventType::otherMouseDown, 7},
                      ButtonCase{"middle switched off", {1, 0, 3}, 2, std::nullopt, 0},
                      ButtonCase{
                          "thumb button as primary", {1, 2, 3, 4, 5, 6, 7, 1}, 8, InputEventType::leftMouseDown, 0},
                      // the wheel is the wheel by its logical number, wherever it sits
                      ButtonCase{"wheel moved", {1, 2, 3, 9, 5, 6, 7, 4}, 8, std::nullopt, 0},
                      ButtonCase{"wheel moved", {1, 2, 3, 9, 5, 6, 7, 4}, 4, InputEventType::otherMouseDown, 4}));

TEST(RawButtonTranslationFlags, ButtonsCarryTheModifiersHeld)
{
    const auto keyboard = KeyboardMap::fromNames("us");
    ASSERT_TRUE(keyboard);
    RawEventTranslator translator;
    // Only the held Shift is wanted, so the event is dropped. The button call takes no modifiers
    // itself; its flags come from what the translator remembers of the keys.
    translator.key(true, keyboard->keycodesForKeysym(XKB_KEY_Shift_L).front(), keyboard.get());
    const auto click = translator.button(true, 1);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->flags, S);
}

} // namespace
