/*
 * Checks how HotkeyManager turns hot-key texts into registrations and grabbed presses into
 * announcements, with a fake grabber in place of the X server. A registration passes from the text
 * through the manager to the grabber, where the tests inspect it. A press travels back through the
 * manager's queued delivery to a listener, so the event loop must run before the listener hears
 * it. Log lines are compared whole, which makes their wording and order part of what is tested.
 */
#include "triggers/HotkeyManager.h"

#include "support/FakeKeyGrabber.h"
#include "triggers/HotkeyText.h"

#include "LogLines.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

constexpr std::uint32_t opt = CarbonModifier::option;
constexpr std::uint32_t cmd = CarbonModifier::command;
constexpr std::uint32_t shift = CarbonModifier::shift;
constexpr std::uint32_t ctrl = CarbonModifier::control;
// Key codes elsewhere in these tests are written as plain numbers next to their texts: 0 is A, 11
// is B, 40 is K and 46 is M.
constexpr std::uint32_t spaceKey = 49;

// Records the identifiers a manager announces, while it lives.
class PressRecorder : public QObject {
public:
    void listenTo(HotkeyManaging& manager)
    {
        // Passing this as the context ends the connection when the recorder is destroyed, so the
        // lambda can't write to a dead vector.
        connect(&manager, &HotkeyManaging::hotkeyPressed, this,
                [this](std::uint32_t identifier) { pressed.push_back(identifier); });
    }
    std::vector<std::uint32_t> pressed;
};

// Member order matters: members are destroyed in reverse, so the manager goes first and can still
// release its keys through a living grabber. The listener is also built before the manager, and
// the constructor body connects them once both exist.
class HotkeyManagerTest : public ::testing::Test {
protected:
    HotkeyManagerTest() { listener.listenTo(manager); }

    // Types the chord and lets the queued delivery run.
    std::vector<std::uint32_t> press(std::uint32_t keyCode, std::uint32_t modifiers)
    {
        // Cleared first, so the result holds this press alone; an empty result means that no
        // announcement came.
        listener.pressed.clear();
        grabber.press(keyCode, modifiers);
        QCoreApplication::processEvents();
        return listener.pressed;
    }
    // Types whichever key the layout has for the character.
    std::vector<std::uint32_t> pressCharacter(char32_t character, std::uint32_t modifiers)
    {
        // Needed for chords registered by character, which have no key code to press: "⌘0" is
        // found by U'0', not by a code.
        listener.pressed.clear();
        grabber.pressCharacter(character, modifiers);
        QCoreApplication::processEvents();
        return listener.pressed;
    }

    LogLines log;
    FakeKeyGrabber grabber;
    PressRecorder listener;
    HotkeyManager manager{grabber};
};

// Goes through the registering calls one by one and checks both directions: what reaches the
// grabber, and which identifier comes back when that chord is pressed.
TEST_F(HotkeyManagerTest, EachPurposeRegistersUnderItsIdentifierAndSignature)
{
    struct Case {
        std::function<bool()> registerKey;
        // Zero is also the real key code of the letter A, so the character field is what tells the
        // two apart: "⌘0" has code 0 with U'0', while "A" has code 0 and no character.
        std::uint32_t keyCode; // 0 for a character
        std::optional<char32_t> character;
        std::uint32_t modifiers;
        std::uint32_t identifier;
    };
    // Menu identifiers are 100 plus the index, so index 2 gives 102 and index 99 gives 199, just
    // below the item keys that start at 200. Item identifiers are passed through unchanged. The
    // last row uses the main key's identifier 1 again, with a key code instead of a text.
    const std::vector<Case> cases{
        {[&] { return manager.registerHotkeyString(QStringLiteral("⌥Space")); }, spaceKey, std::nullopt, opt, 1},
        {[&] { return manager.registerFilterHotkey(QStringLiteral("Space")); }, spaceKey, std::nullopt, 0, 2},
        {[&] { return manager.registerMenuCycleHotkey(QStringLiteral("⌘M")); }, 46, std::nullopt, cmd, 3},
        // digits and punctuation are the characters they type, placed by the layout
        {[&] { return manager.registerMenuHotkey(QStringLiteral("⌘0"), 0); }, 0, U'0', cmd, 100},
        {[&] { return manager.registerMenuHotkey(QStringLiteral("⌘2"), 2); }, 0, U'2', cmd, 102},
        {[&] { return manager.registerMenuHotkey(QStringLiteral("⌘9"), 99); }, 0, U'9', cmd, 199},
        {[&] { return manager.registerItemHotkey(QStringLiteral("A"), 200); }, 0, std::nullopt, 0, 200},
        {[&] { return manager.registerItemHotkey(QStringLiteral("B"), 201); }, 11, std::nullopt, 0, 201},
        {[&] { return manager.registerItemHotkey(QStringLiteral("⇧?"), 202); }, 0, U'?', shift, 202},
        {[&] { return manager.registerItemHotkey(QStringLiteral("⌃minus"), 203); }, 0, U'-', ctrl, 203},
        {[&] { return manager.registerHotkey(122, cmd); }, 122, std::nullopt, cmd, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.registerKey()) << c.identifier;
        // Keys of earlier rows stay registered, so the newest registration is the one to look at.
        // The chords in force differ from one another, so a press answers with a single
        // identifier.
        const auto& last = grabber.registrations().back();
        EXPECT_EQ(last.id.signature, 0x71726269u);
        EXPECT_EQ(last.id.id, c.identifier);
        EXPECT_EQ(last.keyCode, c.keyCode);
        EXPECT_EQ(last.character, c.character);
        EXPECT_EQ(last.modifiers, c.modifiers);
        const auto pressed = c.character ? pressCharacter(*c.character, c.modifiers) : press(c.keyCode, c.modifiers);
        EXPECT_EQ(pressed, std::vector<std::uint32_t>{c.identifier});
    }
    // A successful registration, and a press that is heard, leave no log line.
    EXPECT_TRUE(log.all().isEmpty());
}

TEST_F(HotkeyManagerTest, PressIsAnnouncedOnALaterTurnOfTheEventLoop)
{
    ASSERT_TRUE(manager.registerHotkeyString(QStringLiteral("⌥Space")));
    grabber.press(spaceKey, opt);
    // The grabber's press must return before listeners run, so the announcement is still waiting
    // here.
    EXPECT_TRUE(listener.pressed.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.pressed, std::vector<std::uint32_t>{1});
}

// Two presses are queued before either is delivered. A manager that stored the time at the press
// itself would show 2000 to both announcements; the time has to travel with each queued press and
// be set just before its signal.
TEST_F(HotkeyManagerTest, AListenerReadsTheTimeOfThePressAnnouncedEvenWhenPressesQueueUp)
{
    struct TimeRecorder {
        // A context object local to the test cuts the connection when the test body ends, before
        // the vector it writes to is gone.
        QObject context;
        std::vector<std::uint32_t> times;
    } recorder;
    QObject::connect(&manager, &HotkeyManaging::hotkeyPressed, &recorder.context,
                     [&] { recorder.times.push_back(manager.lastTriggerTime()); });
    ASSERT_TRUE(manager.registerHotkeyString(QStringLiteral("⌥Space")));
    // Zero stands for no press so far.
    EXPECT_EQ(manager.lastTriggerTime(), 0u);
    grabber.press(spaceKey, opt, 1000);
    grabber.press(spaceKey, opt, 2000);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.times, (std::vector<std::uint32_t>{1000, 2000}));
}

// The two failures differ because of the order of steps: the text is parsed before the old key is
// released, but the old key is released before the new chord is tried. A bad text thus changes
// nothing, while a refused chord leaves the kind without a key.
TEST_F(HotkeyManagerTest, UnparsableMainTextKeepsTheOldKeyAndARefusedChordLeavesNone)
{
    ASSERT_TRUE(manager.registerHotkeyString(QStringLiteral("⌥Space")));
    // A modifier with no key after it doesn't parse.
    EXPECT_FALSE(manager.registerHotkeyString(QStringLiteral("⌘")));
    EXPECT_EQ(press(spaceKey, opt), std::vector<std::uint32_t>{1});

    // Refuses ⌘K as held by another client; the manager reports that status as -9878.
    grabber.refuse(40, cmd, x11::HotKeyStatus::heldByAnotherClient);
    EXPECT_FALSE(manager.registerHotkeyString(QStringLiteral("⌘K")));
    EXPECT_TRUE(grabber.registrations().empty());
    EXPECT_TRUE(press(spaceKey, opt).empty());
    EXPECT_EQ(log.all(),
              QStringList({"hotkey|Failed to parse hotkey string: ⌘", "hotkey|Failed to register hotkey: -9878"}));
}

TEST_F(HotkeyManagerTest, FailuresOfEachKindAreLoggedWithTheirOwnTexts)
{
    // The parse message is a prefix that the rejected text is added to, while the refused message
    // is complete: the menu's names its index, and the item's names both the chord and the ID.
    struct Case {
        const char* kind;
        std::function<bool(const QString&)> registerKey;
        const char* parseMessage;
        const char* refusedMessage;
    };
    const std::vector<Case> cases{
        {"filter", [&](const QString& t) { return manager.registerFilterHotkey(t); },
         "hotkey|Failed to parse filter hotkey string: ", "hotkey|Failed to register filter hotkey: -9878"},
        {"menu cycle", [&](const QString& t) { return manager.registerMenuCycleHotkey(t); },
         "hotkey|Failed to parse menu cycle hotkey string: ", "hotkey|Failed to register menu cycle hotkey: -9878"},
        {"menu", [&](const QString& t) { return manager.registerMenuHotkey(t, 4); },
         "hotkey|Failed to parse menu hotkey string: ", "hotkey|Failed to register menu hotkey for index 4: -9878"},
        {"item", [&](const QString& t) { return manager.registerItemHotkey(t, 207); },
         "hotkey|Failed to parse item hotkey string: ", "hotkey|Failed to register item hotkey ⌘K (ID 207): -9878"},
    };
    // Set once for the whole loop, since each kind asks for the same refused chord.
    grabber.refuse(40, cmd, x11::HotKeyStatus::heldByAnotherClient);
    for (const Case& c : cases) {
        // The log is shared, so lines of the previous kind would otherwise count against this one.
        log::LogStore::shared().clear();
        ASSERT_TRUE(c.registerKey(QStringLiteral("⌥J"))) << c.kind;
        // an unparsable text leaves the key in place
        EXPECT_FALSE(c.registerKey(QStringLiteral("10"))) << c.kind;
        // The previous kind ended with no key, so the single registration is this kind's ⌥J, kept
        // through the failed parse.
        EXPECT_EQ(grabber.registrations().size(), 1u) << c.kind;
        // a refused chord leaves no key of that kind
        EXPECT_FALSE(c.registerKey(QStringLiteral("⌘K"))) << c.kind;
        EXPECT_TRUE(grabber.registrations().empty()) << c.kind;
        EXPECT_EQ(log.all(),
                  QStringList({QString::fromUtf8(c.parseMessage) + "10", QString::fromUtf8(c.refusedMessage)}));
    }
}

// A character the layout in force does not type at the chord's Shift level is a refused chord:
// the kind's own failure text, and no key of that kind left.
TEST_F(HotkeyManagerTest, ACharacterTheLayoutCannotTypeFailsLikeARefusedChord)
{
    struct Case {
        const char* kind;
        std::function<bool(const QString&)> registerKey;
        const char* refusedMessage;
    };
    const std::vector<Case> cases{
        {"main", [&](const QString& t) { return manager.registerHotkeyString(t); },
         "hotkey|Failed to register hotkey: -9879"},
        {"filter", [&](const QString& t) { return manager.registerFilterHotkey(t); },
         "hotkey|Failed to register filter hotkey: -9879"},
        {"menu cycle", [&](const QString& t) { return manager.registerMenuCycleHotkey(t); },
         "hotkey|Failed to register menu cycle hotkey: -9879"},
        {"menu", [&](const QString& t) { return manager.registerMenuHotkey(t, 4); },
         "hotkey|Failed to register menu hotkey for index 4: -9879"},
        {"item", [&](const QString& t) { return manager.registerItemHotkey(t, 207); },
         "hotkey|Failed to register item hotkey ⇧! (ID 207): -9879"},
    };
    // The refusal covers "!" with Shift. The text itself parses, so each kind logs one line,
    // carrying -9879 for a character that isn't on the keyboard.
    grabber.refuseCharacter(U'!', shift, x11::HotKeyStatus::notOnThisKeyboard);
    for (const Case& c : cases) {
        log::LogStore::shared().clear();
        // A working key comes first, so that the empty list further down shows it was released and
        // not merely never there.
        ASSERT_TRUE(c.registerKey(QStringLiteral("⌥J"))) << c.kind;
        EXPECT_FALSE(c.registerKey(QStringLiteral("⇧!"))) << c.kind;
        EXPECT_TRUE(grabber.registrations().empty()) << c.kind;
        EXPECT_EQ(log.all(), QStringList({QString::fromUtf8(c.refusedMessage)})) << c.kind;
    }
}

// A kind with a single key is replaced as a whole, while menu and item keys are replaced per index
// or ID. Repeating the same chord must not leave two registrations either.
TEST_F(HotkeyManagerTest, RegisteringAKindAgainReplacesIt)
{
    ASSERT_TRUE(manager.registerFilterHotkey(QStringLiteral("Space")));
    ASSERT_TRUE(manager.registerFilterHotkey(QStringLiteral("Space")));
    EXPECT_EQ(grabber.registrations().size(), 1u);
    ASSERT_TRUE(manager.registerMenuHotkey(QStringLiteral("⌘1"), 1));
    ASSERT_TRUE(manager.registerMenuHotkey(QStringLiteral("⌘2"), 1));
    ASSERT_TRUE(manager.registerItemHotkey(QStringLiteral("A"), 200));
    ASSERT_TRUE(manager.registerItemHotkey(QStringLiteral("B"), 200));
    // One filter key, one menu key and one item key remain from the six calls.
    EXPECT_EQ(grabber.registrations().size(), 3u);
    // The replaced chords are dead, and the new ones answer under the old identifiers: ⌘2 at index
    // 1 still reports 101, and B reports 200.
    EXPECT_TRUE(pressCharacter(U'1', cmd).empty());
    EXPECT_EQ(pressCharacter(U'2', cmd), std::vector<std::uint32_t>{101});
    EXPECT_TRUE(press(0, 0).empty());
    EXPECT_EQ(press(11, 0), std::vector<std::uint32_t>{200});
}

// The index must be checked before 100 is added to it: -1 would give 99, 150 would land among the
// item keys at 250, and INT64_MAX would overflow.
TEST_F(HotkeyManagerTest, MenuIndexesOutsideTheirRangeAreRefused)
{
    // 100 + 100 would arrive as the first launch key.
    for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{100}, std::int64_t{150}, INT64_MAX}) {
        log::LogStore::shared().clear();
        EXPECT_FALSE(manager.registerMenuHotkey(QStringLiteral("⌘K"), index)) << index;
        // The count of calls shows that the index is refused before the grabber is asked, not by
        // it.
        EXPECT_EQ(grabber.registerCalls(), 0) << index;
        EXPECT_EQ(log.all(),
                  QStringList({QStringLiteral("hotkey|Failed to register menu hotkey for index %1: "
                                              "index outside 0...99")
                                   .arg(index)}));
    }
    // Removal keeps to the same range; index 100 must not be turned into identifier 200, which
    // belongs to an item key.
    manager.unregisterMenuHotkey(100);
    EXPECT_EQ(grabber.unregisterCalls(), 0);
}

// Covers both the single and the remove-all calls. The manager has to know from its own records
// that there is no key, because even a harmless call to the grabber would be counted.
TEST_F(HotkeyManagerTest, UnregisteringWhatIsNotThereDoesNothingAndLogsNothing)
{
    manager.unregisterMenuHotkey(2);
    manager.unregisterItemHotkey(200);
    manager.unregisterHotkey();
    manager.unregisterFilterHotkey();
    manager.unregisterMenuCycleHotkey();
    manager.unregisterAllMenuHotkeys();
    manager.unregisterAllItemHotkeys();
    EXPECT_EQ(grabber.unregisterCalls(), 0);
    EXPECT_TRUE(log.all().isEmpty());
}

// Removes keys in steps from narrow to wide, checking after each step that the other keys survive.
TEST_F(HotkeyManagerTest, UnregisteringRemovesExactlyThatKey)
{
    ASSERT_TRUE(manager.registerHotkeyString(QStringLiteral("⌥Space")));
    ASSERT_TRUE(manager.registerMenuHotkey(QStringLiteral("⌘1"), 1));
    ASSERT_TRUE(manager.registerMenuHotkey(QStringLiteral("⌘2"), 2));
    ASSERT_TRUE(manager.registerItemHotkey(QStringLiteral("A"), 200));
    ASSERT_TRUE(manager.registerItemHotkey(QStringLiteral("B"), 201));

    manager.unregisterMenuHotkey(1);
    EXPECT_TRUE(pressCharacter(U'1', cmd).empty());
    // The neighbouring menu key keeps its identifier, 100 + 2.
    EXPECT_EQ(pressCharacter(U'2', cmd), std::vector<std::uint32_t>{102});
    manager.unregisterAllItemHotkeys();
    EXPECT_TRUE(press(0, 0).empty());
    EXPECT_TRUE(press(11, 0).empty());
    manager.unregisterAllMenuHotkeys();
    // With the item and menu keys gone, the one left is the main key, which the remove-all calls
    // must not touch.
    EXPECT_EQ(grabber.registrations().size(), 1u);
    manager.unregisterHotkey();
    EXPECT_TRUE(grabber.registrations().empty());
}

// Registering a chord twice under different identifiers succeeds both times. The newer key hides
// the older one without replacing it, so ⌥Space reports 101 first and goes back to 1 once the menu
// key is removed.
TEST_F(HotkeyManagerTest, OneChordUnderTwoIdentifiersGoesToTheNewestUntilItIsRemoved)
{
    ASSERT_TRUE(manager.registerHotkeyString(QStringLiteral("⌥Space")));
    ASSERT_TRUE(manager.registerMenuHotkey(QStringLiteral("⌥Space"), 1));
    EXPECT_EQ(press(spaceKey, opt), std::vector<std::uint32_t>{101});
    manager.unregisterMenuHotkey(1);
    EXPECT_EQ(press(spaceKey, opt), std::vector<std::uint32_t>{1});
}

TEST_F(HotkeyManagerTest, APressNobodyHearsIsLoggedAndDropped)
{
    ASSERT_TRUE(manager.registerHotkeyString(QStringLiteral("⌥Space")));
    // Removes every connection from the manager to the listener, leaving the signal with no
    // receiver. The key itself stays registered, so the press still reaches the manager.
    QObject::disconnect(&manager, nullptr, &listener, nullptr);
    grabber.press(spaceKey, opt);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.all(), QStringList({"hotkey|HotkeyManager: Delegate is nil!"}));
}

// Uses its own objects instead of the fixture, because the manager has to die in the middle of the
// test while the grabber and the listener live on.
TEST(HotkeyManagerLifetime, DestructionReleasesEveryKeyAndNoQueuedPressOutlivesTheManager)
{
    FakeKeyGrabber grabber;
    PressRecorder listener;
    {
        HotkeyManager manager(grabber);
        listener.listenTo(manager);
        ASSERT_TRUE(manager.registerHotkeyString(QStringLiteral("⌥Space")));
        ASSERT_TRUE(manager.registerFilterHotkey(QStringLiteral("Space")));
        ASSERT_TRUE(manager.registerMenuCycleHotkey(QStringLiteral("Tab")));
        ASSERT_TRUE(manager.registerMenuHotkey(QStringLiteral("⌘1"), 1));
        ASSERT_TRUE(manager.registerItemHotkey(QStringLiteral("A"), 200));
        // Left in the queue on purpose: the event loop doesn't run again until the manager is
        // gone.
        grabber.press(spaceKey, opt);
    }
    // One key of each kind was registered, so an empty list shows that the destructor releases
    // them all.
    EXPECT_TRUE(grabber.registrations().empty());
    // Runs the loop after the manager's end; a delivery that outlived it would reach the listener
    // here or touch a destroyed object.
    QCoreApplication::processEvents();
    EXPECT_TRUE(listener.pressed.empty());
    // The grabber reports false when no registration matches the chord.
    EXPECT_FALSE(grabber.press(spaceKey, opt));
}

} // namespace
