/*
 * Checks when two taps of one modifier count as a double tap and how the manager reports them. The
 * table tests set the fake clock and call handleEvent directly, reading its result at each step.
 * The fixture tests go through the fake input source: a modifier is registered, setupEventTap
 * attaches the manager, sendKey delivers the events, and the signal arrives once processEvents has
 * run. Time comes from FakeClock, so it has to be set before the event it belongs to. One more
 * test starts a layer lower, with keycodes run through the X11 translator.
 */
#include "triggers/ModifierDoubleTapManager.h"

#include "platform/x11/KeyboardMap.h"
#include "platform/x11/RawEventTranslator.h"
#include "support/FakeClock.h"
#include "support/FakeRawInputSource.h"

#include "LogLines.h"
#include "PermissionFixture.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cctype>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

constexpr std::uint64_t C = x11::InputEventFlags::control;
constexpr std::uint64_t S = x11::InputEventFlags::shift;
constexpr std::uint64_t O = x11::InputEventFlags::option;
constexpr std::uint64_t M = x11::InputEventFlags::command;
// One row below adds these two bits to Control's flags and still expects a double tap. A release
// that leaves capsLock set is still a full release.
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t function = 0x800000;

struct Step {
    double at; // seconds on the fake clock
    x11::InputEventType type;
    // The whole set of modifiers held after the event, not the one that changed: a press of
    // Control with Shift already down is S | C, and 0 means that everything has been let go.
    std::uint64_t flags;
};

Step mods(double at, std::uint64_t flags)
{
    return {at, x11::InputEventType::flagsChanged, flags};
}

// Flags default to none, so a key typed under a held modifier has to name it, as key(0.05, M)
// does.
Step key(double at, std::uint64_t flags = 0)
{
    return {at, x11::InputEventType::keyDown, flags};
}

struct TapCase {
    const char* name;
    const char* modifier;
    std::vector<Step> steps;
    std::vector<std::size_t> detectedAt; // indexes of the steps that complete a double tap
};

void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleTapTable : public ::testing::TestWithParam<TapCase> { };

TEST_P(DoubleTapTable, ReportsExactlyTheCleanDoubleTaps)
{
    const TapCase& c = GetParam();
    FakeRawInputSource input;
    FakeClock clock;
    ModifierDoubleTapManager manager(input, clock);
    // Rows that expect no detection would also pass with nothing registered, so a refused name
    // ends the test here.
    ASSERT_TRUE(manager.registerModifier(QString::fromLatin1(c.modifier)));
    std::vector<std::size_t> detected;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        // The event is given no time of its own, so the hold and the gap can be judged only by the
        // clock, which must be moved first.
        clock.set(c.steps[i].at);
        if (manager.handleEvent({c.steps[i].type, c.steps[i].flags, 0, 0}))
            detected.push_back(i);
    }
    EXPECT_EQ(detected, c.detectedAt);
}

// A hold runs from press to release and may last 0.3 s; the gap runs from release to release and
// may last 0.35 s. With releases at 0, 0.36 and 0.5 the first gap is too long, so the tap ending
// at 0.36 starts a new pair and the next completes it 0.14 s later. A completed pair is used up:
// of four quick taps the second and fourth report, not the third. A spoiled press also drops the
// tap before it, or the clean releases at 0.1 and 0.35 would pair.
INSTANTIATE_TEST_SUITE_P(
    Taps, DoubleTapTable,
    ::testing::Values(
        TapCase{"two quick taps", "Control", {mods(0, C), mods(0.1, 0), mods(0.2, C), mods(0.3, 0)}, {3}},
        TapCase{"three then four quick taps",
                "Control",
                {mods(0, C), mods(0.1, 0), mods(0.2, C), mods(0.3, 0), mods(0.4, C), mods(0.5, 0), mods(0.6, C),
                 mods(0.7, 0)},
                {3, 7}},
        TapCase{
            "a hold of exactly 0.3 s is a tap", "Shift", {mods(0, S), mods(0.3, 0), mods(0.4, S), mods(0.5, 0)}, {3}},
        TapCase{"a gap of exactly 0.35 s completes",
                "Option",
                {mods(-0.2, O), mods(0, 0), mods(0.2, O), mods(0.35, 0)},
                {3}},
        TapCase{"a gap over 0.35 s starts a new pair",
                "Control",
                {mods(-0.2, C), mods(0, 0), mods(0.3, C), mods(0.36, 0), mods(0.4, C), mods(0.5, 0)},
                {5}},
        TapCase{"a long hold spoils its tap and forgets the waiting one",
                "Control",
                {mods(-0.6, C), mods(-0.5, 0), mods(-0.3, C), mods(0.01, 0), mods(0.05, C), mods(0.1, 0)},
                {}},
        TapCase{"a key typed while held spoils the tap",
                "Command",
                {mods(0, M), key(0.05, M), mods(0.1, 0), mods(0.2, M), mods(0.3, 0)},
                {}},
        TapCase{"a key typed between the taps changes nothing",
                "Control",
                {mods(0, C), mods(0.1, 0), key(0.15), mods(0.2, C), mods(0.3, 0)},
                {4}},
        TapCase{"another modifier during the press spoils it",
                "Control",
                {mods(0, C), mods(0.05, C | S), mods(0.07, C), mods(0.1, 0), mods(0.2, C), mods(0.3, 0)},
                {}},
        TapCase{"another modifier already held spoils the press",
                "Control",
                {mods(0, S), mods(0.05, S | C), mods(0.1, S), mods(0.15, 0), mods(0.2, C), mods(0.3, 0)},
                {}},
        TapCase{"a spoiled press forgets the clean tap before it",
                "Control",
                {mods(0, C), mods(0.1, 0), mods(0.2, C | O), mods(0.25, 0), mods(0.3, C), mods(0.35, 0)},
                {}},
        TapCase{"Caps Lock and Fn take no part",
                "Control",
                {mods(0, C | capsLock), mods(0.1, capsLock), mods(0.2, C | function), mods(0.3, 0)},
                {3}},
        TapCase{"other modifiers alone are not the registered one",
                "Control",
                {mods(0, S), mods(0.1, 0), mods(0.2, S), mods(0.3, 0)},
                {}},
        TapCase{"mouse events are not key events",
                "Control",
                {mods(0, C), {0.05, x11::InputEventType::leftMouseDown, C}, mods(0.1, 0), mods(0.2, C), mods(0.3, 0)},
                {4}}));

// Two taps of Control, as press and release times after the clock's base reading.
struct LimitCase {
    const char* name;
    double firstPress;
    double firstRelease;
    double secondPress;
    double secondRelease;
    bool detected;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleTapLimits : public ::testing::TestWithParam<std::tuple<double, LimitCase>> { };

// Both limits are inclusive wherever the clock stands. The difference of two readings near a
// large base is not exactly the interval between them, so each case runs at several bases.
TEST_P(DoubleTapLimits, AreInclusiveAtEveryClockBase)
{
    const auto& [base, c] = GetParam();
    FakeRawInputSource input;
    FakeClock clock;
    ModifierDoubleTapManager manager(input, clock);
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    int detections = 0;
    for (const auto& [at, flags] : {std::pair{c.firstPress, C}, std::pair{c.firstRelease, std::uint64_t{0}},
                                    std::pair{c.secondPress, C}, std::pair{c.secondRelease, std::uint64_t{0}}}) {
        clock.set(base + at);
        detections += manager.handleEvent({x11::InputEventType::flagsChanged, flags, 0, 0}) ? 1 : 0;
    }
    EXPECT_EQ(detections, c.detected ? 1 : 0);
}

// The failing rows overshoot a limit by only 1e-6 s. At the largest base, 31536000 s, neighbouring
// doubles are about 3.7e-9 s apart, so a computed gap of 0.35 s can come out slightly too long. A
// tolerance in the comparison has to be larger than that rounding and smaller than 1e-6 s.
INSTANTIATE_TEST_SUITE_P(
    ClockBases, DoubleTapLimits,
    ::testing::Combine(::testing::Values(0.0, 1000.0, 1e6, 86400.0 * 365),
                       ::testing::Values(LimitCase{"gap of exactly 0.35 s", 0, 0.1, 0.3, 0.45, true},
                                         LimitCase{"gap of 0.350001 s", 0, 0.1, 0.3, 0.450001, false},
                                         LimitCase{"first hold of exactly 0.3 s", 0, 0.3, 0.4, 0.5, true},
                                         LimitCase{"first hold of 0.300001 s", 0, 0.300001, 0.4, 0.5, false},
                                         LimitCase{"second hold of exactly 0.3 s", 0, 0.05, 0.1, 0.4, true},
                                         LimitCase{"second hold of 0.300001 s", 0, 0.05, 0.1, 0.400001, false},
                                         LimitCase{"both limits exactly", 0, 0.3, 0.35, 0.65, true})),
    [](const ::testing::TestParamInfo<std::tuple<double, LimitCase>>& tested) {
        // The base is cast to an integer because to_string on a double would add six decimals.
        // GoogleTest allows only letters, digits and underscores in names, so the first row at
        // 1000 ends up as gap_of_exactly_0_35_s_at_1000.
        std::string name = std::string(std::get<1>(tested.param).name) + " at "
            + std::to_string(static_cast<long long>(std::get<0>(tested.param)));
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

class ModifierDoubleTapManagerTest : public ::testing::Test {
protected:
    // Goes through the input source, so the manager sees these events only after setupEventTap has
    // succeeded. Times are absolute clock readings, and the release clears all flags.
    void tap(double pressAt, double releaseAt, std::uint64_t flag = C)
    {
        clock.set(pressAt);
        input.sendKey({x11::InputEventType::flagsChanged, flag, 0, 0});
        clock.set(releaseAt);
        input.sendKey({x11::InputEventType::flagsChanged, 0, 0, 0});
    }

    // The order of these members matters. The log is emptied before the manager is built, and the
    // manager comes last so that it is destroyed first, while the input, clock and permission
    // state it was given still exist.
    LogLines log;
    PermissionFixture permissions;
    FakeRawInputSource input;
    FakeClock clock;
    ModifierDoubleTapManager manager{input, clock, permissions.state};
};

TEST_F(ModifierDoubleTapManagerTest, OnlyTheFourNamesAreModifiers)
{
    EXPECT_EQ(ModifierDoubleTapManager::modifierFlag(QStringLiteral("Command")), M);
    EXPECT_EQ(ModifierDoubleTapManager::modifierFlag(QStringLiteral("Option")), O);
    EXPECT_EQ(ModifierDoubleTapManager::modifierFlag(QStringLiteral("Control")), C);
    EXPECT_EQ(ModifierDoubleTapManager::modifierFlag(QStringLiteral("Shift")), S);

    // Option is registered first so that a refused name has something to overwrite. Names match
    // exactly: case counts, and so does a trailing space.
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Option")));
    for (const char* refused : {"command", "", "Alt", "Command "}) {
        EXPECT_FALSE(manager.registerModifier(QString::fromLatin1(refused))) << refused;
        EXPECT_EQ(manager.registeredFlag(), O);
    }
    EXPECT_EQ(log.all(),
              QStringList({"hotkey|Failed to parse modifier double-tap key: command",
                           "hotkey|Failed to parse modifier double-tap key: ",
                           "hotkey|Failed to parse modifier double-tap key: Alt",
                           "hotkey|Failed to parse modifier double-tap key: Command "}));
}

TEST_F(ModifierDoubleTapManagerTest, WithNothingRegisteredEventsChangeNothing)
{
    clock.set(0);
    EXPECT_FALSE(manager.handleEvent({x11::InputEventType::flagsChanged, C, 0, 0}));
    clock.set(0.1);
    EXPECT_FALSE(manager.handleEvent({x11::InputEventType::flagsChanged, 0, 0, 0}));
    // The tap above was not remembered: after registering, one tap is only the first of a pair.
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    clock.set(0.2);
    EXPECT_FALSE(manager.handleEvent({x11::InputEventType::flagsChanged, C, 0, 0}));
    // This release comes 0.15 s after the one at 0.1, well inside the limit, so a remembered tap
    // would complete a pair here.
    clock.set(0.25);
    EXPECT_FALSE(manager.handleEvent({x11::InputEventType::flagsChanged, 0, 0, 0}));
}

TEST_F(ModifierDoubleTapManagerTest, RegisteringAgainOrUnregisteringForgetsAWaitingTap)
{
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    manager.setupEventTap();
    QSignalSpy detected(&manager, &ModifierDoubleTapManaging::modifierDoubleTapDetected);
    tap(0, 0.1);
    // Registering the same name again still resets the state. The releases at 0.1 and 0.3 are 0.2
    // s apart and would otherwise pair.
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    tap(0.2, 0.3);
    QCoreApplication::processEvents();
    EXPECT_EQ(detected.count(), 0);

    manager.unregister();
    tap(0.4, 0.5);
    tap(0.6, 0.7);
    QCoreApplication::processEvents();
    EXPECT_EQ(detected.count(), 0);
    EXPECT_EQ(input.liveKeyTaps(), 1); // the tap stays; it merely finds nothing registered
}

TEST_F(ModifierDoubleTapManagerTest, TheTapIsAnnouncedOnALaterTurn)
{
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    manager.setupEventTap();
    ASSERT_TRUE(manager.hasEventTap());
    QSignalSpy detected(&manager, &ModifierDoubleTapManaging::modifierDoubleTapDetected);
    tap(0, 0.1);
    tap(0.2, 0.3);
    // The double tap is complete at this point, yet the listener has not run: input handling
    // returns before a listener is called.
    EXPECT_EQ(detected.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(detected.count(), 1);
    EXPECT_TRUE(log.all().isEmpty());
}

TEST_F(ModifierDoubleTapManagerTest, AListenerReadsTheTimeOfTheReleaseThatCompletedTheTaps)
{
    struct TimeRecorder {
        QObject context;
        std::vector<std::uint32_t> times;
    } recorder;
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    manager.setupEventTap();
    QObject::connect(&manager, &ModifierDoubleTapManaging::modifierDoubleTapDetected, &recorder.context,
                     [&] { recorder.times.push_back(manager.lastTriggerTime()); });
    const double at[] = {0, 0.1, 0.2, 0.3};
    // There are two separate time lines: the fake clock decides whether the taps are quick enough,
    // while the event's own time is what the listener reads back. The pair completes at index 3,
    // hence 7300 and not 7200.
    const std::uint32_t xTime[] = {7000, 7100, 7200, 7300};
    for (int i = 0; i < 4; ++i) {
        clock.set(at[i]);
        x11::InputEvent event{x11::InputEventType::flagsChanged, i % 2 == 0 ? C : 0, 0, 0};
        event.time = xTime[i];
        input.sendKey(event);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.times, std::vector<std::uint32_t>{7300});
}

TEST_F(ModifierDoubleTapManagerTest, NoTapWithoutWorkingGlobalInput)
{
    permissions.trusted = false;
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    // The permission check stops the setup before a tap is created; the registration above
    // succeeds regardless.
    manager.setupEventTap();
    EXPECT_FALSE(manager.hasEventTap());
    EXPECT_EQ(input.tapsCreated(), 0);
    EXPECT_EQ(log.all(),
              QStringList({"hotkey|ModifierDoubleTapManager: Cannot setup event tap - accessibility "
                           "permissions not granted"}));
}

TEST_F(ModifierDoubleTapManagerTest, AFailedTapIsTriedAgainOnlyAfterTheNextRegistration)
{
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    input.setFailsTapCreation(true);
    manager.setupEventTap();
    EXPECT_EQ(log.all(),
              QStringList({"hotkey|ModifierDoubleTapManager: Failed to create event tap. This may indicate a race "
                           "condition with accessibility permissions. Event tap will not be available until app "
                           "restart."}));
    input.setFailsTapCreation(false);
    // The source would work again by now, but a failed attempt blocks further ones until
    // registerModifier is called.
    manager.setupEventTap();
    EXPECT_FALSE(manager.hasEventTap());

    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Shift")));
    manager.setupEventTap();
    EXPECT_TRUE(manager.hasEventTap());
    // With a tap in place another setup does nothing. The failed attempt is not counted either, so
    // the total is 1.
    manager.setupEventTap();
    EXPECT_EQ(input.tapsCreated(), 1);
}

// The X11 layer's reading of raw keys, fed through the tap: a lock or level key pressed while
// the modifier is held must not spoil the tap, a typed key must.
struct RawTapCase {
    std::uint32_t keysymDuringFirstTap;
    int detected;
};

void PrintTo(const RawTapCase& c, std::ostream* os)
{
    *os << "keysym 0x" << std::hex << c.keysymDuringFirstTap;
}

class RawKeysDuringATap : public ::testing::TestWithParam<RawTapCase> { };

TEST_P(RawKeysDuringATap, SpoilOnlyWhenTheyAreTypedKeys)
{
    PermissionFixture permissions;
    FakeRawInputSource input;
    FakeClock clock;
    ModifierDoubleTapManager manager(input, clock, permissions.state);
    QSignalSpy detected(&manager, &ModifierDoubleTapManaging::modifierDoubleTapDetected);
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    manager.setupEventTap();
    ASSERT_TRUE(manager.hasEventTap());

    const auto keyboard = x11::KeyboardMap::fromNames("us");
    ASSERT_TRUE(keyboard);
    const auto keycode = [&](std::uint32_t keysym) { return keyboard->keycodesForKeysym(keysym).front(); };
    x11::RawEventTranslator translator;
    double now = 0;
    const auto raw = [&](bool press, std::uint32_t keysym) {
        // Each raw key moves the clock by 0.02 s. Control is held from 0.02 to 0.08 and again from
        // 0.10 to 0.12, so holds and gap are far within the limits and only the key in between can
        // spoil the pair.
        clock.set(now += 0.02);
        if (const auto event = translator.key(press, keycode(keysym), keyboard.get()))
            input.sendKey(*event);
    };
    const std::uint32_t during = GetParam().keysymDuringFirstTap;
    raw(true, XKB_KEY_Control_L);
    raw(true, during);
    raw(false, during);
    raw(false, XKB_KEY_Control_L);
    raw(true, XKB_KEY_Control_L);
    raw(false, XKB_KEY_Control_L);
    QCoreApplication::processEvents();
    EXPECT_EQ(detected.count(), GetParam().detected);
}

// The count is 1 for lock and level keys, which leave the first tap clean, and 0 for a letter.
// Shift_L spoils the tap too, as another modifier does in the table above.
INSTANTIATE_TEST_SUITE_P(UsKeyboard, RawKeysDuringATap,
                         ::testing::Values(RawTapCase{XKB_KEY_Caps_Lock, 1}, RawTapCase{XKB_KEY_Num_Lock, 1},
                                           RawTapCase{XKB_KEY_Scroll_Lock, 1}, RawTapCase{XKB_KEY_ISO_Level3_Shift, 1},
                                           RawTapCase{XKB_KEY_Mode_switch, 1}, RawTapCase{XKB_KEY_a, 0},
                                           RawTapCase{XKB_KEY_Shift_L, 0}));

// The inner block ends the manager while the source lives on, so the tap count can still be read.
// setupEventTap creates the tap although nothing is registered.
TEST(ModifierDoubleTapManagerLifetime, DestructionRemovesTheTap)
{
    PermissionFixture permissions;
    FakeRawInputSource input;
    FakeClock clock;
    {
        ModifierDoubleTapManager manager(input, clock, permissions.state);
        manager.setupEventTap();
        EXPECT_EQ(input.liveKeyTaps(), 1);
    }
    EXPECT_EQ(input.liveKeyTaps(), 0);
}

} // namespace
