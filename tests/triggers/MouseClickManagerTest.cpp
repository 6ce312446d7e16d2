/*
 * Checks which button press completes a registered chord, and what the manager does with it. The
 * table test feeds events straight to handleEvent and notes where it returns true. The fixture
 * tests call setupEventTap and send through the fake source, where the answer to each event is to
 * swallow or pass it, while the signal follows only after processEvents. Held buttons are tracked
 * across events, so the order of the steps in a list matters.
 */
#include "triggers/MouseClickManager.h"

#include "support/FakeRawInputSource.h"

#include "LogLines.h"
#include "PermissionFixture.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

// Button events written as "L+" (left down), "R-" (right up), "M+" (middle, button 2), "3+"
// (the next other button).
x11::InputEvent buttonEvent(const std::string& step)
{
    // A step is two characters, button then sign; any sign but + reads as a release.
    const bool down = step[1] == '+';
    switch (step[0]) {
    case 'L':
        return {down ? x11::InputEventType::leftMouseDown : x11::InputEventType::leftMouseUp, 0, 0, 0};
    case 'R':
        return {down ? x11::InputEventType::rightMouseDown : x11::InputEventType::rightMouseUp, 0, 1, 0};
    case 'M':
        return {down ? x11::InputEventType::otherMouseDown : x11::InputEventType::otherMouseUp, 0, 2, 0};
    default:
        // A digit becomes the button number itself, so 3+ is button 3 with the same event type as
        // the middle button.
        return {down ? x11::InputEventType::otherMouseDown : x11::InputEventType::otherMouseUp, 0, step[0] - '0', 0};
    }
}

struct ChordCase {
    const char* pattern; // empty: nothing registered
    std::vector<std::string> steps;
    std::vector<std::size_t> firedAt;
};

// Rows have no name of their own, so a failure shows the pattern and its steps, such as
// RightHold+Left R+ L+ L- R-.
void PrintTo(const ChordCase& c, std::ostream* os)
{
    *os << (*c.pattern ? c.pattern : "(none)");
    for (const auto& step : c.steps)
        *os << ' ' << step;
}

class ChordTable : public ::testing::TestWithParam<ChordCase> { };

TEST_P(ChordTable, FiresOnTheCompletingPressOnly)
{
    const ChordCase& c = GetParam();
    FakeRawInputSource input;
    MouseClickManager manager(input);
    // An empty pattern string begins with its terminator, so that row skips registration and
    // checks that nothing fires.
    if (*c.pattern) {
        ASSERT_TRUE(manager.registerPattern(QString::fromLatin1(c.pattern)));
    }
    std::vector<std::size_t> fired;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        if (manager.handleEvent(buttonEvent(c.steps[i])))
            fired.push_back(i);
    }
    EXPECT_EQ(fired, c.firedAt);
}

// A chord fires once and is then blocked until a button is released. In R+ L+ M+ M- L+ it fires at
// 1, the middle release at 3 lifts the block, and the Left press at 4 fires again. The completing
// press must be the chord's second button: in L+ R+ L- L+ both are down at 1, but only the Left
// press at 3 fires. Button 3 does not count as the middle one.
INSTANTIATE_TEST_SUITE_P(
    Chords, ChordTable,
    ::testing::Values(ChordCase{"RightHold+Left", {"R+", "L+", "L-", "R-"}, {1}},
                      // another left click while Right stays held fires again after the left release
                      ChordCase{"RightHold+Left", {"R+", "L+", "L-", "L+", "L-", "R-"}, {1, 3}},
                      // without a release in between, a second completing press does not fire
                      ChordCase{"RightHold+Left", {"R+", "L+", "L+", "L-"}, {1}},
                      // a release of the middle button also re-arms the chord
                      ChordCase{"RightHold+Left", {"R+", "L+", "M+", "M-", "L+"}, {1, 4}},
                      // the order in which the buttons went down is not compared
                      ChordCase{"RightHold+Left", {"L+", "R+", "L-", "L+"}, {3}},
                      ChordCase{"RightHold+Left", {"L+", "L-", "R+", "R-"}, {}},
                      ChordCase{"LeftHold+Right", {"L+", "R+", "R-", "L-"}, {1}},
                      ChordCase{"RightHold+Middle", {"R+", "M+", "M-", "R-"}, {1}},
                      ChordCase{"LeftHold+Middle", {"L+", "M+"}, {1}}, ChordCase{"LeftHold+Middle", {"L+", "3+"}, {}},
                      ChordCase{"MiddleHold+Left", {"M+", "L+"}, {1}},
                      ChordCase{"MiddleHold+Right", {"M+", "R+", "R-", "M-"}, {1}},
                      ChordCase{"MiddleHold+Right", {"3+", "R+"}, {}}, ChordCase{"", {"R+", "L+", "L-", "R-"}, {}}));

TEST(MouseClickPattern, SixTextsRoundTripAndNothingElseParses)
{
    const QStringList texts{"RightHold+Left",  "LeftHold+Right",  "RightHold+Middle",
                            "LeftHold+Middle", "MiddleHold+Left", "MiddleHold+Right"};
    // The loop uses the same index for both lists, so the length is checked first; a longer array
    // would read past the six texts.
    ASSERT_EQ(allMouseClickPatterns.size(), 6u);
    for (std::size_t i = 0; i < allMouseClickPatterns.size(); ++i) {
        EXPECT_EQ(rawValue(allMouseClickPatterns[i]), texts[static_cast<qsizetype>(i)]);
        EXPECT_EQ(mouseClickPatternFromRawValue(texts[static_cast<qsizetype>(i)]), allMouseClickPatterns[i]);
    }
    for (const char* text : {"", "righthold+left", "RightHold+Left ", "Right + Left", "RightHold+Right"})
        EXPECT_EQ(mouseClickPatternFromRawValue(QString::fromLatin1(text)), std::nullopt) << text;
}

class MouseClickManagerTest : public ::testing::Test {
protected:
    // What each event asked of the tap: swallow or pass.
    std::vector<bool> send(const std::vector<std::string>& steps)
    {
        std::vector<bool> swallowed;
        for (const auto& step : steps)
            swallowed.push_back(input.sendButton(buttonEvent(step)));
        return swallowed;
    }

    LogLines log;
    PermissionFixture permissions;
    FakeRawInputSource input;
    // Declared last so that it is destroyed before the input source and permission state it was
    // given.
    MouseClickManager manager{input, permissions.state};
};

TEST_F(MouseClickManagerTest, AnUnknownTextRegistersNothingAndKeepsTheChord)
{
    ASSERT_TRUE(manager.registerPattern(QStringLiteral("LeftHold+Right")));
    EXPECT_FALSE(manager.registerPattern(QString()));
    EXPECT_FALSE(manager.registerPattern(QStringLiteral("Left+Right")));
    EXPECT_EQ(manager.registeredPattern(), MouseClickPattern::leftHoldRight);
    EXPECT_EQ(
        log.all(),
        QStringList({"mouse|Failed to parse mouse pattern: ", "mouse|Failed to parse mouse pattern: Left+Right"}));
}

TEST_F(MouseClickManagerTest, OnlyTheCompletingPressIsSwallowedAndAnnouncedOnce)
{
    ASSERT_TRUE(manager.registerPattern(QStringLiteral("RightHold+Left")));
    manager.setupEventTap();
    QSignalSpy triggered(&manager, &MouseShortcutManaging::mouseShortcutTriggered);
    // The Left release passes although its press was swallowed. The answer comes back at once,
    // whereas the signal waits for the event loop, as the count of 0 shows.
    EXPECT_EQ(send({"R+", "L+", "L-", "R-"}), std::vector<bool>({false, true, false, false}));
    EXPECT_EQ(triggered.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(MouseClickManagerTest, AListenerReadsTheTimeOfTheCompletingPress)
{
    struct TimeRecorder {
        QObject context;
        std::vector<std::uint32_t> times;
    } recorder;
    ASSERT_TRUE(manager.registerPattern(QStringLiteral("RightHold+Left")));
    manager.setupEventTap();
    QObject::connect(&manager, &MouseShortcutManaging::mouseShortcutTriggered, &recorder.context,
                     [&] { recorder.times.push_back(manager.lastTriggerTime()); });
    x11::InputEvent right = buttonEvent("R+");
    right.time = 500;
    x11::InputEvent left = buttonEvent("L+");
    // The time of the completing press, 640, must still be readable when the listener runs later
    // from the event loop; 500, from the button held first, must not appear.
    left.time = 640;
    input.sendButton(right);
    input.sendButton(left);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.times, std::vector<std::uint32_t>{640});
}

TEST_F(MouseClickManagerTest, WithoutAChordTheTapPassesEverythingAndKeepsTrack)
{
    ASSERT_TRUE(manager.registerPattern(QStringLiteral("RightHold+Left")));
    manager.setupEventTap();
    // Clearing the pattern leaves the tap in place, so buttons are still followed. If held buttons
    // were forgotten here or on registering, the last Left press would pass instead of completing
    // the chord.
    manager.clearPattern();
    EXPECT_EQ(send({"R+", "L+", "L-"}), std::vector<bool>({false, false, false}));
    EXPECT_TRUE(manager.rightMouseIsDown());
    // The right button is still held when the chord comes back.
    ASSERT_TRUE(manager.registerPattern(QStringLiteral("RightHold+Left")));
    EXPECT_EQ(send({"L+"}), std::vector<bool>({true}));
}

TEST_F(MouseClickManagerTest, NoTapWithoutWorkingGlobalInput)
{
    permissions.trusted = false;
    manager.setupEventTap();
    EXPECT_FALSE(manager.hasEventTap());
    EXPECT_EQ(log.all(),
              QStringList({"mouse|MouseClickManager: Cannot setup event tap - accessibility permissions "
                           "not granted"}));
}

TEST_F(MouseClickManagerTest, AFailedTapIsTriedAgainByTheNextSetup)
{
    input.setFailsTapCreation(true);
    manager.setupEventTap();
    EXPECT_FALSE(manager.hasEventTap());
    EXPECT_EQ(log.all(),
              QStringList({"mouse|MouseClickManager: Failed to create event tap. This may indicate a race "
                           "condition with accessibility permissions. Event tap will not be available "
                           "until app restart."}));
    input.setFailsTapCreation(false);
    // Unlike the double-tap manager, this one tries again without a new registration.
    manager.setupEventTap();
    EXPECT_TRUE(manager.hasEventTap());
    // A setup with a tap in place creates no second one, and the failed attempt is not counted,
    // which leaves 1.
    manager.setupEventTap();
    EXPECT_EQ(input.tapsCreated(), 1);
}

TEST(MouseClickManagerLifetime, DestructionRemovesTheTap)
{
    PermissionFixture permissions;
    FakeRawInputSource input;
    {
        // The manager ends with this block while the source lives on to be asked for its count.
        // The tap is created even with no chord registered.
        MouseClickManager manager(input, permissions.state);
        manager.setupEventTap();
        EXPECT_EQ(input.liveButtonTaps(), 1);
    }
    EXPECT_EQ(input.liveButtonTaps(), 0);
}

} // namespace
