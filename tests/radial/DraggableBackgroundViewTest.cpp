/*
 * Drives a background view through press, move and release calls and checks when its window
 * follows the pointer. No real mouse is involved: the view reads the position from the fixture's
 * cursor, which a test changes between calls. A press fixes the starting point, moves shift the
 * window once the travel is long enough, and the release ends the monitoring. The window manager
 * hears of this on a later turn of the event loop, so its state is checked after processEvents.
 */
#include "WindowManagerFixture.h"

#include "radial/DraggableBackgroundView.h"
#include "radial/RingPanel.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace quorbi;

namespace {

class DraggableBackgroundViewTest : public ::testing::Test, public WindowManagerFixture {
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 300, 300);
        view.setCursorPositionSource([this] { return cursor; });
        view.setWindowManager(&makeWindowManager());
    }

    QWidget window;
    // Takes the window's address, so the window must stay declared above it: built first,
    // destroyed last.
    DraggableBackgroundView view{&window};
    QPoint cursor{200, 200};
};

TEST_F(DraggableBackgroundViewTest, TheWindowFollowsThePointerFromEightPixelsOn)
{
    struct Case {
        const char* name;
        QPoint travel;
        bool drags;
    };
    const std::vector<Case> cases = {
        {"7 pixels", {7, 0}, false},
        {"just under 8 on a slant", {5, 6}, false},
        {"8 pixels", {0, -8}, true},
        {"far", {-60, 45}, true},
    };
    // Travel is measured in a straight line: (5, 6) is about 7.81 pixels and does not drag, though
    // its two parts add up to 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint origin = window.pos();
        cursor = QPoint(200, 200);
        view.mousePressed();
        cursor += c.travel;
        EXPECT_EQ(view.mouseMoved(), c.drags) << "a drag move is taken, a shorter one passes";
        EXPECT_EQ(window.pos(), c.drags ? origin + c.travel : origin);
        QCoreApplication::processEvents();
        EXPECT_EQ(windowManager().isDraggingWindow(), c.drags) << "heard on a later turn";
        EXPECT_EQ(view.mouseReleased(), c.drags);
        EXPECT_FALSE(view.isMonitoring());
        QCoreApplication::processEvents();
        EXPECT_FALSE(windowManager().isDraggingWindow());
        EXPECT_EQ(windowManager().isInDragCooldown(), c.drags);
        clock.advance(1.0);
        window.move(100, 100);
    }
}

TEST_F(DraggableBackgroundViewTest, ADisabledViewOrOneWithoutAWindowMovesNothing)
{
    view.setEnabled(false);
    view.mousePressed();
    EXPECT_FALSE(view.isMonitoring());
    cursor += QPoint(50, 50);
    EXPECT_FALSE(view.mouseMoved());
    EXPECT_EQ(window.pos(), QPoint(100, 100));

    // Without a window a press still starts monitoring, yet after about 71 pixels of travel
    // neither the move nor the release is taken.
    DraggableBackgroundView windowless(nullptr);
    windowless.setCursorPositionSource([this] { return cursor; });
    windowless.mousePressed();
    EXPECT_TRUE(windowless.isMonitoring());
    cursor += QPoint(50, 50);
    EXPECT_FALSE(windowless.mouseMoved());
    EXPECT_FALSE(windowless.mouseReleased());
}

} // namespace
