// A launch-key cap dragged with the real pointer on the test X server onto a filled slot of the
// shown ring: the slot's shortcut stores the key unchanged. A reserved cap pressed and moved the
// same way starts no drag and changes nothing.
#include "support/X11RingFixture.h"

#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"
#include "radial/RadialMenuView.h"
#include "radial/RingPanel.h"
#include "settings/pages/KeyCapView.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

using namespace quorbi;

namespace {

class KeyCapX11Test : public X11RingFixture {
protected:
    // Shows the cap in a window of its own at (40, 40) on the screen.
    std::unique_ptr<QWidget> showCap(KeyCapView*& cap, bool reserved)
    {
        auto window = std::make_unique<QWidget>();
        cap = new KeyCapView(QStringLiteral("q"), reserved, false, KeyCapView::defaultSize, window.get());
        cap->move(20, 20);
        window->setGeometry(40, 40, 80, 80);
        window->show();
        EXPECT_TRUE(
            testDisplay.pumpUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        return window;
    }
};

TEST_F(KeyCapX11Test, AFreeCapDroppedOnAFilledSlotGivesItTheKey)
{
    RadialMenuView& view = openRing();
    const QPoint slot = slotOnScreen(target->id());
    ASSERT_FALSE(slot.isNull());
    KeyCapView* cap = nullptr;
    const auto window = showCap(cap, false);
    const QPoint capCentre = cap->mapToGlobal(QPoint(20, 20));

    bool dragging = false;
    QObject::connect(cap, &KeyCapView::dragStarting, cap, [&] { dragging = true; });
    int step = 0;
    bool finished = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, &view, [&] {
        if (step == 0 && dragging) {
            step = 1;
            xdotoolLater(moveTo(slot + QPoint(-12, 0)));
        } else if (step == 1 && view.slotStates().value(target->id()).isDropTargeted) {
            step = 2;
            xdotoolLater(moveTo(slot));
        } else if (step == 2) {
            step = 3;
            xdotoolLater({QStringLiteral("mouseup"), QStringLiteral("1")});
        }
    });
    driver.start(50);
    // The drag's own event loop runs inside the cap's move handler; it has ended once the
    // handler returns and this timer gets its turn.
    QTimer ended;
    QObject::connect(&ended, &QTimer::timeout, &view, [&] { finished = step == 3; });
    ended.start(100);
    testDisplay.xdotool(moveTo(capCentre));
    testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    testDisplay.xdotool(moveTo(capCentre + QPoint(15, 10)));

    ASSERT_TRUE(testDisplay.pumpUntil([&] {
        const auto stored = storedAt(1, 2);
        return finished && stored && stored->hotkey().has_value();
    })) << "the drag did not land; reached step "
        << step;
    const auto filled = storedAt(1, 2);
    EXPECT_EQ(filled->hotkey(), QStringLiteral("q")) << "the key as the cap names it, unchanged";
    EXPECT_EQ(filled->name(), QStringLiteral("target"));
    EXPECT_EQ(storedAt(1, 0)->hotkey(), std::nullopt);
}

TEST_F(KeyCapX11Test, AReservedCapStartsNoDrag)
{
    openRing();
    KeyCapView* cap = nullptr;
    const auto window = showCap(cap, true);
    bool dragging = false;
    QObject::connect(cap, &KeyCapView::dragStarting, cap, [&] { dragging = true; });
    const QPoint capCentre = cap->mapToGlobal(QPoint(20, 20));
    testDisplay.xdotool(moveTo(capCentre));
    testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    testDisplay.xdotool(moveTo(capCentre + QPoint(25, 10)));
    testDisplay.xdotool(moveTo(slotOnScreen(target->id())));
    testDisplay.settle();
    testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    testDisplay.settle();
    EXPECT_FALSE(dragging);
    EXPECT_EQ(storedAt(1, 2)->hotkey(), std::nullopt);
}

} // namespace
