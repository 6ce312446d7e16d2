/*
 * Checks how the recording helper turns button presses into a chord, reports it after a delay, and
 * withholds the completing press. Events come in two ways: through the fake source's tap, and as
 * Qt events sent to widgets. A test creates the helper, calls startRecording and sends events;
 * where a report is due, it runs queued work before it moves ManualScheduler on, so no real time
 * passes. Reports and cancellations end up in the fixture's reported and cancelled.
 */
#include "triggers/MouseClickRecordingHelper.h"

#include "platform/x11/InputEvent.h"

#include "support/FakeRawInputSource.h"
#include "support/ManualScheduler.h"

#include "LogLines.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using namespace quorbi;
using namespace quorbi::triggers;
using namespace std::chrono_literals;
using x11::InputEventType;

namespace {

// The number is 0 for left, 1 for right and 2 for middle. Button 3 shares the middle button's
// event type and differs only in this number.
x11::InputEvent button(InputEventType type, std::int64_t number = 0)
{
    x11::InputEvent event;
    event.type = type;
    event.buttonNumber = number;
    return event;
}

const x11::InputEvent leftDown = button(InputEventType::leftMouseDown);
const x11::InputEvent leftUp = button(InputEventType::leftMouseUp);
const x11::InputEvent rightDown = button(InputEventType::rightMouseDown, 1);
const x11::InputEvent rightUp = button(InputEventType::rightMouseUp, 1);
const x11::InputEvent middleDown = button(InputEventType::otherMouseDown, 2);
const x11::InputEvent middleUp = button(InputEventType::otherMouseUp, 2);
const x11::InputEvent button3Down = button(InputEventType::otherMouseDown, 3);

class MouseChordRecording : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so the helper must not outlive it; each test owns its
    // helper and can destroy it early. The source may be null.
    std::unique_ptr<MouseClickRecordingHelper> makeHelper(x11::RawInputSource* source)
    {
        return std::make_unique<MouseClickRecordingHelper>(
            source, scheduler, [this](MouseClickPattern pattern) { reported.push_back(pattern); },
            [this] { ++cancelled; });
    }
    static void runQueued() { QCoreApplication::processEvents(); }

    LogLines log;
    FakeRawInputSource input;
    ManualScheduler scheduler;
    std::vector<MouseClickPattern> reported;
    int cancelled = 0;
};

struct ChordCase {
    const char* name;
    std::vector<x11::InputEvent> events;
    // The events the tap asked to swallow (indexes).
    std::vector<std::size_t> swallowed;
    std::optional<MouseClickPattern> pattern;
};

void PrintTo(const ChordCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChordTable : public MouseChordRecording, public ::testing::WithParamInterface<ChordCase> { };

TEST_P(ChordTable, DetectsTheChordAndAsksToSwallowOnlyItsCompletingPress)
{
    const ChordCase& c = GetParam();
    auto helper = makeHelper(&input);
    helper->startRecording();
    std::vector<std::size_t> swallowed;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        if (input.sendButton(c.events[i]))
            swallowed.push_back(i);
    }
    runQueued();
    // In the row with left and right held, index 1 completes a left-hold-right chord. The middle
    // press at 2 is no new chord because nothing has been released since; the release at 3 allows
    // the one at 4, and that last chord is the one reported.
    EXPECT_EQ(swallowed, c.swallowed);
    scheduler.advance(MouseClickRecordingHelper::confirmationDelay);
    // Only the last chord is reported.
    EXPECT_EQ(reported.empty() ? std::nullopt : std::optional(reported.back()), c.pattern);
    // The check above looks at the last report only, so an earlier chord reported as well would go
    // unnoticed without this.
    EXPECT_LE(reported.size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chords, ChordTable, ::testing::Values(
    ChordCase{"right held, left clicked", {rightDown, leftDown, leftUp, rightUp}, {1}, MouseClickPattern::rightHoldLeft},
    ChordCase{"left held, right clicked", {leftDown, rightDown, rightUp, leftUp}, {1}, MouseClickPattern::leftHoldRight},
    ChordCase{"right held, middle clicked", {rightDown, middleDown, middleUp, rightUp}, {1}, MouseClickPattern::rightHoldMiddle},
    // With left and right held, a middle press belongs to the right button.
    ChordCase{"left and right held, middle clicked", {leftDown, rightDown, middleDown, middleUp, middleDown}, {1, 4},
              MouseClickPattern::rightHoldMiddle},
    ChordCase{"left held, middle clicked", {leftDown, middleDown, middleUp, leftUp}, {1}, MouseClickPattern::leftHoldMiddle},
    ChordCase{"middle held, left clicked", {middleDown, leftDown, leftUp, middleUp}, {1}, MouseClickPattern::middleHoldLeft},
    ChordCase{"middle held, right clicked", {middleDown, rightDown, rightUp, middleUp}, {1}, MouseClickPattern::middleHoldRight},
    ChordCase{"middle held, button 3 is no chord", {middleDown, button3Down}, {}, std::nullopt},
    ChordCase{"one button alone", {leftDown, leftUp, rightDown, rightUp}, {}, std::nullopt},
    ChordCase{"a second press before a release is not another chord", {rightDown, leftDown, middleDown}, {1},
              MouseClickPattern::rightHoldLeft}));
// clang-format on

TEST_F(MouseChordRecording, ConfirmsHalfASecondLaterAndOnlyTheLastChord)
{
    auto helper = makeHelper(&input);
    helper->startRecording();
    input.sendButton(rightDown);
    input.sendButton(leftDown);
    runQueued();
    EXPECT_EQ(helper->detectedPattern(), MouseClickPattern::rightHoldLeft);
    scheduler.advance(300ms);
    // After a release, another chord replaces the first before it is confirmed.
    input.sendButton(leftUp);
    input.sendButton(rightUp);
    input.sendButton(middleDown);
    input.sendButton(rightDown);
    runQueued();
    // This brings the scheduler to 799 ms after the first chord, past its half second, so an empty
    // list shows that the second chord replaced the first confirmation and started a full delay of
    // its own.
    scheduler.advance(499ms);
    EXPECT_TRUE(reported.empty());
    scheduler.advance(1ms);
    EXPECT_EQ(reported, std::vector{MouseClickPattern::middleHoldRight});
}

TEST_F(MouseChordRecording, NothingIsReportedOnceTheHelperIsGone)
{
    auto helper = makeHelper(&input);
    helper->startRecording();
    input.sendButton(rightDown);
    input.sendButton(leftDown);
    runQueued();
    helper.reset();
    EXPECT_EQ(input.liveButtonTaps(), 0);
    // Runs whatever is still scheduled. The chord was waiting for confirmation when the helper was
    // destroyed, so a leftover report would show up in the list.
    scheduler.runAll();
    EXPECT_TRUE(reported.empty());
}

TEST_F(MouseChordRecording, StopForgetsButtonsAndChord)
{
    auto helper = makeHelper(&input);
    helper->startRecording();
    input.sendButton(rightDown);
    input.sendButton(leftDown);
    runQueued();
    helper->stopRecording();
    EXPECT_FALSE(helper->detectedPattern());
    // No release of the right button was ever sent; stopping clears the held state by itself.
    EXPECT_FALSE(helper->rightMouseIsDown());
    EXPECT_FALSE(helper->hasEventTap());
    scheduler.runAll();
    EXPECT_TRUE(reported.empty());
}

class MouseChordWithoutTap : public MouseChordRecording, public ::testing::WithParamInterface<bool> { };

TEST_P(MouseChordWithoutTap, LogsTheFailureOnceAndStillEndsByEscape)
{
    input.setFailsTapCreation(true);
    // With true the source exists but refuses the tap, with false there is no source; both have to
    // end in the same single log line.
    auto helper = makeHelper(GetParam() ? &input : nullptr);
    helper->startRecording();
    EXPECT_FALSE(helper->hasEventTap());
    EXPECT_EQ(log.all(),
              QStringList{QStringLiteral(
                  "mouse|MouseClickRecordingHelper: Failed to create event tap, mouse clicks cannot be recorded")});

    QWidget window;
    // Escape arrives as a Qt event sent to a widget the helper was never told about, so ending the
    // recording does not depend on the tap.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(&window, &escape));
    runQueued();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(helper->isRecording());
}

INSTANTIATE_TEST_SUITE_P(Sources, MouseChordWithoutTap, ::testing::Values(true, false));

// Counts the mouse presses and releases that reach it.
class ClickSink : public QWidget {
public:
    int presses = 0;
    int releases = 0;
    int keys = 0;

protected:
    // QWidget passes a double click on to mousePressEvent by default, so a double click that got
    // through would be counted here too.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST_F(MouseChordRecording, SwallowsInsideOurWindowsOnlyThePressMadeWhileAnotherButtonIsHeld)
{
    ClickSink sink;
    sink.resize(100, 100);
    auto helper = makeHelper(&input);
    int swallowedPresses = 0;
    QObject::connect(helper.get(), &MouseClickRecordingHelper::chordPressSwallowed,
                     [&swallowedPresses] { ++swallowedPresses; });
    helper->startRecording();
    const QPointF at(10, 10);
    // The held buttons follow Qt's convention: they include the button just pressed and leave out
    // the one just released. Right alone at its own press therefore means that no other button is
    // down.
    const auto send = [&sink, at](QEvent::Type type, Qt::MouseButton changed, Qt::MouseButtons held) {
        QMouseEvent event(type, at, sink.mapToGlobal(at), changed, held, Qt::NoModifier);
        QApplication::sendEvent(&sink, &event);
    };
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    // Only the first right press gets through; the left press and the double click come while
    // Right is held and are swallowed. Both releases pass, including that of the swallowed left
    // button.
    EXPECT_EQ(sink.presses, 1);
    EXPECT_EQ(sink.releases, 2);
    EXPECT_EQ(swallowedPresses, 2);

    // Other keys than Escape pass.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(&sink, &key);
    EXPECT_EQ(sink.keys, 1);

    helper->stopRecording();
    // The same press that was swallowed while recording now reaches the widget.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(sink.presses, 2);
}

} // namespace
