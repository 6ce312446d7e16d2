/*
 * Checks which keys, presses and wheel steps the ring takes for itself and which it leaves to the
 * window they were sent to. Synthetic toolkit events go to recording windows, and key presses from
 * the X side go in through a fake raw input source. The callbacks write what they were told into
 * one list of strings, so a test compares that list with what the windows still received: an event
 * that was taken shows up in no window. Toolkit events act at once, whereas keys from the tap act
 * only when the event loop next runs, so those tests call processEvents before looking. The cursor
 * position and the focus state are fixture members that the capture reads through functions, so a
 * test sets them before it sends an event.
 */
#include "radial/RingInputCapture.h"
#include "platform/x11/InputEvent.h"
#include "support/FakeRawInputSource.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace quorbi;

namespace {

// A top-level window that notes every key, press and wheel step that reaches it.
class Recorder : public QWidget {
public:
    // The tests look only at how many entries there are; the text helps when a failure is being
    // read in a debugger.
    std::vector<std::string> received;

protected:
    // Only the KeyPress is noted, not the ShortcutOverride sent ahead of it, so one key that
    // passes through makes exactly one entry.
    void keyPressEvent(QKeyEvent* event) override { received.push_back("key " + std::to_string(event->key())); }
    void mousePressEvent(QMouseEvent* event) override
    {
        received.push_back("press " + std::to_string(int(event->button())));
    }
    void wheelEvent(QWheelEvent*) override { received.push_back("wheel"); }
};

// X keycodes of the fake keymap, and the key codes they stand for.
constexpr std::uint32_t xEscape = 9;
constexpr std::uint32_t xReturn = 36;
constexpr std::uint32_t xKeypadEnter = 104;
constexpr std::uint32_t xLeft = 113;
constexpr std::uint32_t xRight = 114;
constexpr std::uint32_t xUp = 111;
constexpr std::uint32_t xDown = 116;
constexpr std::uint32_t xLetterA = 38;

// The result is optional because 0 is a real key code here, the one for the letter; a keycode that
// is not in the table gives no value. Return and keypad Enter have different codes, 36 and 76, so
// the capture can act on the first and ignore the second.
std::optional<std::uint32_t> fakeKeymap(std::uint32_t xKeycode)
{
    switch (xKeycode) {
    case xEscape:
        return 53;
    case xReturn:
        return 36;
    case xKeypadEnter:
        return 76;
    case xLeft:
        return 123;
    case xRight:
        return 124;
    case xDown:
        return 125;
    case xUp:
        return 126;
    case xLetterA:
        return 0;
    default:
        return std::nullopt;
    }
}

class RingInputCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ring.setGeometry(100, 100, 400, 400);
        ring.show();
        other.setGeometry(700, 100, 200, 200);
        other.show();
        capture = std::make_unique<RingInputCapture>(&ring, &rawInput, fakeKeymap);
        // The lambda reads the member on each call, so assigning to cursor in the middle of a test
        // moves the pointer for the capture created here. The focus flag works the same way.
        capture->setCursorPositionSource([this] { return cursor; });
        capture->setOwnFocusSource([this] { return ownFocus; });
        // The delta is cut to a whole number to keep the strings readable: -120.0 is noted as
        // "scroll -120". A fraction would be lost here.
        capture->onScroll = [this](double delta) { calls.push_back("scroll " + std::to_string(int(delta))); };
        capture->onMiddleClick = [this] { calls.push_back("middle"); };
        capture->onEscape = [this] { calls.push_back("escape"); };
        capture->onEnter = [this] { calls.push_back("enter"); };
        capture->onArrowKey = [this](ArrowKeyDirection direction) {
            calls.push_back(direction == ArrowKeyDirection::clockwise ? "clockwise" : "counterClockwise");
        };
    }

    // Sends the two events Qt itself sends for a key, first the ShortcutOverride and then the
    // KeyPress, so a filter that answers the first is exercised too. sendEvent runs the
    // application's event filters before the target sees anything. Neither event carries a
    // timestamp.
    void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        QApplication::sendEvent(target, &override);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }

    void sendMousePress(QWidget* target, Qt::MouseButton button)
    {
        // The position follows the cursor and not the target, and may lie outside the target: with
        // the cursor at (300, 300) and the other window at (700, 100) it is (-400, 200). That lets
        // a test send a press to one window while the pointer stands over the ring.
        const QPointF local = target->mapFromGlobal(cursor);
        QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(cursor), button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    void sendWheel(QWidget* target, QPoint angleDelta, QPoint pixelDelta = {})
    {
        const QPointF local = target->mapFromGlobal(cursor);
        // QWheelEvent takes the pixel delta before the angle delta, the reverse of this helper's
        // own parameters.
        QWheelEvent wheel(local, QPointF(cursor), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

    // A time of 0 stands for a press whose time is not known; tests that do not care about times
    // leave it at that.
    void sendGlobalKey(std::uint32_t xKeycode, std::uint32_t time = 0)
    {
        x11::InputEvent event;
        event.type = x11::InputEventType::keyDown;
        event.keycode = xKeycode;
        event.time = time;
        rawInput.sendKey(event);
    }

    // A key press the toolkit delivers, with the server time it carries.
    static void sendTimedKey(QWidget* target, int key, std::uint32_t time)
    {
        QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier);
        // Both events get the time, so it does not matter which of the two the capture reads it
        // from.
        override.setTimestamp(time);
        QApplication::sendEvent(target, &override);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setTimestamp(time);
        QApplication::sendEvent(target, &press);
    }

    Recorder ring;
    Recorder other;
    FakeRawInputSource rawInput;
    // Declared after the windows and the input source it points to, so it is destroyed before
    // them.
    std::unique_ptr<RingInputCapture> capture;
    QPoint cursor{300, 300};
    bool ownFocus = false;
    std::vector<std::string> calls;
};

struct LocalKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> calls; // empty: the key passes to the widget
};

TEST_F(RingInputCaptureTest, LocalKeysActAndAreConsumedOthersPass)
{
    // The keypad arrow has the same key as the plain one and differs only in its modifier, so the
    // modifier alone makes it pass. Keypad Enter also has a key of its own, Key_Enter rather than
    // Key_Return.
    const std::vector<LocalKeyCase> cases = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, {"escape"}},
        {"Return", Qt::Key_Return, Qt::NoModifier, {"enter"}},
        {"Right", Qt::Key_Right, Qt::NoModifier, {"clockwise"}},
        {"Down", Qt::Key_Down, Qt::NoModifier, {"clockwise"}},
        {"Left", Qt::Key_Left, Qt::NoModifier, {"counterClockwise"}},
        {"Up", Qt::Key_Up, Qt::NoModifier, {"counterClockwise"}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {}},
        {"keypad arrow", Qt::Key_Left, Qt::KeypadModifier, {}},
        {"letter", Qt::Key_A, Qt::NoModifier, {}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, {}},
    };
    for (const LocalKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        ring.received.clear();
        sendKey(&ring, c.key, c.modifiers);
        EXPECT_EQ(calls, c.calls);
        // A key that acted never reaches the focused widget; every other key does.
        EXPECT_EQ(ring.received.size(), c.calls.empty() ? 1u : 0u);
    }
}

TEST_F(RingInputCaptureTest, AnotherWindowOfOursAndAnOpenPopupMenuKeepTheirKeys)
{
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Down, Qt::Key_Left}) {
        SCOPED_TRACE(key);
        other.received.clear();
        sendKey(&other, key);
        EXPECT_EQ(other.received.size(), 1u);
    }
    EXPECT_TRUE(calls.empty());

    // A popup menu over the ring: the toolkit hands the ring window's keys on to it.
    QMenu menu;
    menu.addAction(QStringLiteral("first"));
    menu.addAction(QStringLiteral("second"));
    QStringList chosen;
    QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* action) { chosen << action->text(); });
    menu.popup(QPoint(200, 200));
    // Without an active popup the key clicks below would go to the ring and the rest of the test
    // would mean nothing, so it stops here.
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    // The clicks go to the native window and not to the widget, because it is on that path that
    // the toolkit redirects keys to an open popup. The first Down selects "first", the second
    // moves on to "second", and Return triggers it.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(ring.windowHandle(), key);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("second")});
    EXPECT_FALSE(menu.isVisible());

    menu.popup(QPoint(200, 200));
    QTest::keyClick(ring.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible()) << "Escape closes the menu";
    EXPECT_TRUE(calls.empty()) << "and does nothing to the ring";

    // Once the menu is gone the ring has its keys again.
    sendKey(&ring, Qt::Key_Escape);
    EXPECT_EQ(calls, std::vector<std::string>{"escape"});
}

TEST_F(RingInputCaptureTest, RingKeysAreConsumedWithoutCallbacksAndPassWhileDisabled)
{
    capture->onEscape = nullptr;
    capture->onArrowKey = nullptr;
    sendKey(&ring, Qt::Key_Escape);
    sendKey(&ring, Qt::Key_Up);
    // An unset callback does not hand the key back: it is still the ring's key and must not turn
    // up in the focused widget.
    EXPECT_TRUE(ring.received.empty());

    capture->setEnabled(false);
    EXPECT_FALSE(capture->hasLocalKeyMonitor());
    sendKey(&ring, Qt::Key_Return);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ring.received.size(), 1u);

    capture->setEnabled(true);
    sendKey(&ring, Qt::Key_Return);
    EXPECT_EQ(calls, std::vector<std::string>{"enter"});
}

TEST_F(RingInputCaptureTest, GlobalKeysActLaterOnlyWhileNoWindowOfOursHasFocus)
{
    ASSERT_EQ(rawInput.liveKeyTaps(), 1);
    // Three presses go in and one is expected to act: keypad Enter and the letter have key codes,
    // but not ones the ring answers to.
    sendGlobalKey(xDown);
    sendGlobalKey(xKeypadEnter);
    sendGlobalKey(xLetterA);
    EXPECT_TRUE(calls.empty()) << "the tap hands its keys to a later turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, std::vector<std::string>{"clockwise"});

    // With a window of ours focused the local filter gets the key; the tap must not act as well.
    calls.clear();
    ownFocus = true;
    sendGlobalKey(xEscape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty());
}

TEST_F(RingInputCaptureTest, GlobalKeyDoesNothingWhenTheRingHidOrCaptureWasDisabledMeanwhile)
{
    sendGlobalKey(xReturn);
    // The ring hides after the tap reported the key but before its turn comes, so visibility has
    // to be checked when the key acts and not when it arrives.
    ring.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty());

    ring.show();
    sendGlobalKey(xLeft);
    capture->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rawInput.liveKeyTaps(), 0) << "no global key monitor while disabled";

    capture->setEnabled(true);
    EXPECT_EQ(rawInput.liveKeyTaps(), 1);
    sendGlobalKey(xRight);
    QCoreApplication::processEvents();
    // A single entry also shows that the Return and Left presses dropped above were not kept and
    // replayed once the ring was back.
    EXPECT_EQ(calls, std::vector<std::string>{"clockwise"});
}

struct LateGlobalKeyCase {
    const char* name;
    std::uint32_t toolkitTime; // of the press the toolkit gave another window of ours
    std::uint32_t tapTime; // of the press the tap reports afterwards
    bool acts;
};

// The tap's connection can be read after the toolkit's: the copy of a key that a window of ours
// already had (a menu entry chosen with Return) must not act on the ring as well once the focus
// has moved on.
TEST_F(RingInputCaptureTest, AGlobalKeyTheToolkitAlreadyDeliveredDoesNotActAgain)
{
    // The times are 32-bit and wrap, so they are compared by their difference: from 0xfffffff0 to
    // 5 is 21 steps forward, which makes 5 the later press, and the reverse is 21 steps back. A
    // plain comparison would get both wrong. Time 0 is below 1000 and would count as earlier, but
    // it means unknown, so the key acts.
    const std::vector<LateGlobalKeyCase> cases = {
        {"the same press", 1000, 1000, false},
        {"an earlier press", 1000, 990, false},
        {"a later press", 1000, 1010, true},
        {"a later press past the wrap", 0xfffffff0u, 5, true},
        {"an earlier press before the wrap", 5, 0xfffffff0u, false},
        {"a press of unknown time", 1000, 0, true},
    };
    // The fixture's own capture listens to the same source and would see these keys too, so it
    // goes first.
    capture.reset();
    for (const LateGlobalKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a capture that has seen no key yet.
        RingInputCapture fresh(&ring, &rawInput, fakeKeymap);
        // No window of ours has the focus as far as the capture knows, so the focus rule lets
        // every key through and the times alone decide.
        fresh.setOwnFocusSource([] { return false; });
        bool entered = false;
        fresh.onEnter = [&entered] { entered = true; };
        sendTimedKey(&other, Qt::Key_Return, c.toolkitTime);
        sendGlobalKey(xReturn, c.tapTime);
        QCoreApplication::processEvents();
        EXPECT_EQ(entered, c.acts);
    }
}

TEST_F(RingInputCaptureTest, AGlobalKeyTheToolkitDeliversBeforeItsTurnDoesNotActAgain)
{
    // The reverse of the cases above: the tap reports first and the toolkit delivers the same
    // press before the event loop turns. The comparison must therefore be made when the key is
    // about to act, as at arrival there is nothing yet to compare it with.
    sendGlobalKey(xReturn, 2000);
    sendTimedKey(&other, Qt::Key_Return, 2000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(other.received.size(), 1u) << "the window of ours that had the key keeps it";

    sendGlobalKey(xReturn, 2050);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, std::vector<std::string>{"enter"}) << "a later press still acts";
}

struct PressCase {
    const char* name;
    Qt::MouseButton button;
    QPoint cursor;
    bool ringShown;
    bool acts;
};

TEST_F(RingInputCaptureTest, MiddlePressWithinTheShownRingActsAndIsConsumed)
{
    // Every press is sent to the other window, so only the cursor, the button and the ring's
    // visibility tell the cases apart. The ring covers 100 to 499 both ways, which makes (100,
    // 100) its first pixel, and that pixel counts as inside.
    const std::vector<PressCase> cases = {
        {"middle inside", Qt::MiddleButton, {300, 300}, true, true},
        {"middle on the frame's edge", Qt::MiddleButton, {100, 100}, true, true},
        {"middle outside", Qt::MiddleButton, {750, 150}, true, false},
        {"back button inside", Qt::BackButton, {300, 300}, true, false},
        {"left inside", Qt::LeftButton, {300, 300}, true, false},
        // Another window of ours where the ring last stood: the ring is hidden, so it stays alone.
        {"middle where the hidden ring stood", Qt::MiddleButton, {300, 300}, false, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        other.received.clear();
        ring.setVisible(c.ringShown);
        cursor = c.cursor;
        sendMousePress(&other, c.button);
        EXPECT_EQ(calls, c.acts ? std::vector<std::string>{"middle"} : std::vector<std::string>{});
        EXPECT_EQ(other.received.size(), c.acts ? 0u : 1u);
    }
    // With the callback unset the press is still taken.
    ring.show();
    capture->onMiddleClick = nullptr;
    cursor = {300, 300};
    other.received.clear();
    sendMousePress(&other, Qt::MiddleButton);
    EXPECT_TRUE(other.received.empty());
}

TEST_F(RingInputCaptureTest, WheelOverTheRingGivesTheDeltaAsDelivered)
{
    struct Case {
        const char* name;
        QPoint angle;
        QPoint pixel;
        std::string call;
    };
    // The vertical angle is used when there is one and the vertical pixels otherwise: angle 15
    // with pixels 40 gives 15, angle 0 with pixels -7 gives -7. A purely horizontal step has
    // neither, yet it is still taken and reported as 0.
    const std::vector<Case> cases = {
        {"one notch down", {0, -120}, {}, "scroll -120"},
        {"half notch up", {0, 60}, {}, "scroll 60"},
        {"pixels when there is no angle", {0, 0}, {0, -7}, "scroll -7"},
        {"angle wins over pixels", {0, 15}, {0, 40}, "scroll 15"},
        {"horizontal only", {120, 0}, {}, "scroll 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        sendWheel(&ring, c.angle, c.pixel);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        EXPECT_TRUE(ring.received.empty());
    }
    // Every event counts: three steps, three calls.
    calls.clear();
    for (int i = 0; i < 3; ++i)
        sendWheel(&ring, {0, 120});
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RingInputCaptureTest, WheelIsLeftAloneOutsideTheRingAndUnderOurOtherWindows)
{
    Recorder settings;
    settings.setObjectName(QStringLiteral("settings"));
    // Covers 250 to 549 both ways, so the cursor at (300, 300) is over this window and the ring
    // alike.
    settings.setGeometry(250, 250, 300, 300);

    cursor = {750, 150};
    sendWheel(&other, {0, 120});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(other.received.size(), 1u);

    // The visible settings window over the ring keeps its wheel; once hidden the ring takes it.
    cursor = {300, 300};
    settings.show();
    settings.raise();
    sendWheel(&settings, {0, 120});
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(capture->shouldCaptureScroll(cursor));
    settings.hide();
    EXPECT_TRUE(capture->shouldCaptureScroll(cursor));
    sendWheel(&ring, {0, 120});
    EXPECT_EQ(calls, std::vector<std::string>{"scroll 120"});

    // Switching off the wheel alone lets the step through to the ring's own widget, which is why
    // the ring has one entry afterwards.
    capture->setEnableScrollMonitoring(false);
    calls.clear();
    sendWheel(&ring, {0, 120});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ring.received.size(), 1u);
}

TEST_F(RingInputCaptureTest, WheelOverAnotherOfOurWindowsInFrontOfTheRingIsLeftAlone)
{
    Recorder dialog;
    dialog.setGeometry(200, 200, 100, 100);
    dialog.show();
    dialog.raise();
    // The expectations rest on the platform knowing the stacking order. Where topLevelAt does not
    // name the dialog, the test is skipped rather than failed.
    if (QApplication::topLevelAt(QPoint(250, 250)) != &dialog)
        GTEST_SKIP() << "this platform does not say which of our windows is in front";
    EXPECT_FALSE(capture->shouldCaptureScroll(QPoint(250, 250)));
    // (400, 400) is within the ring but past the dialog, which ends at 299: a window in front
    // blocks only the part it covers.
    EXPECT_TRUE(capture->shouldCaptureScroll(QPoint(400, 400)));
}

} // namespace
