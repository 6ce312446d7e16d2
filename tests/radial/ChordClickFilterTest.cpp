/*
 * Sends made-up mouse events to a widget and checks which of them the chord filter lets through.
 * The fixture installs the filter, whose callback reads the fixture's current pattern, and the
 * widget writes down each press, release and double click that reaches it. A test sends a sequence
 * through send() and compares the record with what should be left once the completing button's
 * events are taken out. The filter must be installed before the events are sent, and the pattern
 * can change while it stays installed.
 */
#include "radial/ChordClickFilter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace quorbi;
using triggers::MouseClickPattern;

namespace {

class ClickRecorder : public QWidget {
public:
    std::vector<std::string> received;

protected:
    void mousePressEvent(QMouseEvent* event) override { note("press", event); }
    void mouseReleaseEvent(QMouseEvent* event) override { note("release", event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { note("double", event); }

private:
    // Uses Qt's button values, so a left press is noted as "press 1", a right release as "release
    // 2", and the middle button would give 4.
    void note(const char* what, QMouseEvent* event)
    {
        received.push_back(std::string(what) + " " + std::to_string(int(event->button())));
    }
};

class ChordClickFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(0, 0, 200, 200);
        window.show();
        filter.install();
    }
    // The last test has already uninstalled the filter by the time this runs, so uninstall() has
    // to bear a second call.
    void TearDown() override { filter.uninstall(); }

    // Sends one button event; `held` is every button down after it.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // As in Qt's own events, the held set includes the button on its press and leaves it out
        // on its release.
        QMouseEvent event(type, QPointF(50, 50), QPointF(50, 50), button, held, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }

    // Declared before the filter, so it outlives the filter whose callback reads it.
    std::optional<MouseClickPattern> pattern = MouseClickPattern::rightHoldLeft;
    ChordClickFilter filter{[this] { return pattern; }};
    ClickRecorder window;
};

TEST_F(ChordClickFilterTest, TheCompletingPressItsDoubleClickAndReleaseAreSwallowed)
{
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
    // Qt sends a double click in place of a second quick press. If it got through, the record
    // would hold "double 1".
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    // A left click after the chord is an ordinary click again.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    // Of the seven events sent, the left button's press, double click and release during the chord
    // are missing. The right button's own press and release arrive around them.
    const std::vector<std::string> expected = {"press 2", "release 2", "press 1", "release 1"};
    EXPECT_EQ(window.received, expected);
}

TEST_F(ChordClickFilterTest, EachPatternSwallowsOnlyItsCompletingPressWhileItsButtonIsHeld)
{
    struct Case {
        MouseClickPattern pattern;
        Qt::MouseButton held;
        Qt::MouseButton completing;
    };
    // The six ordered pairs of the three buttons: each pair appears both ways round, so the order
    // of pressing is what tells the patterns apart.
    const std::vector<Case> cases = {
        {MouseClickPattern::rightHoldLeft, Qt::RightButton, Qt::LeftButton},
        {MouseClickPattern::leftHoldRight, Qt::LeftButton, Qt::RightButton},
        {MouseClickPattern::rightHoldMiddle, Qt::RightButton, Qt::MiddleButton},
        {MouseClickPattern::leftHoldMiddle, Qt::LeftButton, Qt::MiddleButton},
        {MouseClickPattern::middleHoldLeft, Qt::MiddleButton, Qt::LeftButton},
        {MouseClickPattern::middleHoldRight, Qt::MiddleButton, Qt::RightButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.pattern));
        pattern = c.pattern;
        // The sizes checked below add up within one pattern: 2 after the plain click, 6 after the
        // reversed chord and 8 after the real one.
        window.received.clear();
        // The completing button alone is a plain click.
        send(QEvent::MouseButtonPress, c.completing, c.completing);
        send(QEvent::MouseButtonRelease, c.completing, Qt::NoButton);
        EXPECT_EQ(window.received.size(), 2u);
        // The chord the other way round completes nothing.
        send(QEvent::MouseButtonPress, c.completing, c.completing);
        // The held button goes down second here, so although both buttons are down, all four
        // events arrive.
        send(QEvent::MouseButtonPress, c.held, c.completing | c.held);
        send(QEvent::MouseButtonRelease, c.held, c.completing);
        send(QEvent::MouseButtonRelease, c.completing, Qt::NoButton);
        EXPECT_EQ(window.received.size(), 6u);
        // The chord itself: only the held button's press and release arrive.
        send(QEvent::MouseButtonPress, c.held, c.held);
        send(QEvent::MouseButtonPress, c.completing, c.held | c.completing);
        // This release is swallowed along with its press; otherwise the widget would see a release
        // with no press before it.
        send(QEvent::MouseButtonRelease, c.completing, c.held);
        send(QEvent::MouseButtonRelease, c.held, Qt::NoButton);
        EXPECT_EQ(window.received.size(), 8u);
    }
}

TEST_F(ChordClickFilterTest, NothingIsSwallowedWithoutAChordOrOnceUninstalled)
{
    // With no pattern set, the same two presses that form a chord in the first test both arrive.
    pattern.reset();
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
    EXPECT_EQ(window.received.size(), 2u);

    // The pattern is set again first, so only the uninstalling can explain why the completing
    // press arrives as the third event.
    pattern = MouseClickPattern::rightHoldLeft;
    filter.uninstall();
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
    EXPECT_EQ(window.received.size(), 3u);
}

} // namespace
