// A launch-key cap dragged with the real pointer on the test X server onto a filled slot of the
// shown ring: the slot's shortcut stores the key unchanged. A reserved cap pressed and moved the
// same way starts no drag and changes nothing.
#include "../radial/WindowManagerFixture.h"
#include "../radial/X11TestDesktop.h"

#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"
#include "radial/RadialMenuView.h"
#include "radial/RingPanel.h"
#include "settings/KeyCapView.h"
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

class KeyCapX11Test : public ::testing::Test, public WindowManagerFixture {
protected:
    void SetUp() override
    {
        const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        connection = x11::XConnection::open(display);
        testDisplay = X11TestDesktop(display, connection.get(), std::chrono::milliseconds(15000));
        ASSERT_TRUE(connection) << "cannot open " << display.constData();
        rawInput = std::make_unique<x11::RawInput>(connection.get());
        pointer.reset();
        changeSettings([](AppSettings& settings) {
            settings.setRadialMenuScale(1.0);
            settings.setLaunchPosition(QStringLiteral("middle"));
        });
        addRing(1, 8);
        addShortcut(QStringLiteral("first"), 1, 0);
        target = addShortcut(QStringLiteral("target"), 1, 2);
        testDisplay.xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
    }

    void TearDown() override
    {
        if (!testDisplay.display().isEmpty())
            testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // For use inside the drag's own event loop, which must keep running meanwhile.
    void xdotoolLater(const QStringList& arguments)
    {
        auto* process = new QProcess(qApp);
        process->setProcessEnvironment(testDisplay.environment());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->start(QStringLiteral("xdotool"), arguments);
    }
    static QStringList moveTo(QPoint point)
    {
        return {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
    }

    RadialMenuView& openRing()
    {
        makeWindowManager(connection.get(), rawInput.get());
        windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
        testDisplay.settle();
        scheduler.advance(std::chrono::milliseconds(3000));
        RadialMenuView& view = canvas();
        view.animationEngine().tick();
        view.repaint();
        testDisplay.settle();
        return view;
    }
    RadialMenuView& canvas() { return *qobject_cast<RadialMenuView*>(windowManager().menuWindow()->content()); }

    QPoint slotOnScreen(const QUuid& id)
    {
        const RingFrame frame = canvas().frame();
        const RingFrame::Slot* slot = frame.slotWithId(id);
        EXPECT_NE(slot, nullptr) << "no slot drawn";
        return slot ? canvas().mapToGlobal(slot->centre).toPoint() : QPoint();
    }

    std::shared_ptr<Shortcut> storedAt(std::int64_t ring, std::int64_t position)
    {
        for (const auto& shortcut : shortcutRepository->fetchAllShortcuts()) {
            if (shortcut->ringIndex() == ring && shortcut->positionInRing() == position)
                return shortcut;
        }
        return nullptr;
    }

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

    std::unique_ptr<x11::XConnection> connection;
    std::unique_ptr<x11::RawInput> rawInput;
    X11TestDesktop testDisplay;
    std::shared_ptr<Shortcut> target;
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
