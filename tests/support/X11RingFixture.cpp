/*
 * Drives the ring on a test X server through a real connection and xdotool, while the ring's
 * animation clock stays under the test's control. SetUp opens the display and stores the settings,
 * the ring and its shortcuts, and openRing then creates the window manager and shows the menu. The
 * view and slot helpers work on that open menu, so openRing must come first.
 */
#include "support/X11RingFixture.h"

#include "radial/RingPanel.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QProcess>

#include <chrono>

using namespace quorbi;

X11RingFixture::X11RingFixture(std::optional<double> tightness)
    : m_tightness(tightness)
{
}

void X11RingFixture::SetUp()
{
    const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
    QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
    connection = x11::XConnection::open(display);
    testDisplay = X11TestDesktop(display, connection.get(), std::chrono::milliseconds(15000));
    ASSERT_TRUE(connection) << "cannot open " << display.constData();
    rawInput = std::make_unique<x11::RawInput>(connection.get());
    // The real pointer: the ring's click-outside check must see presses on the test's windows.
    pointer.reset();
    changeSettings([this](AppSettings& settings) {
        // Scale and position are fixed so that the slots' places don't depend on stored values.
        settings.setRadialMenuScale(1.0);
        if (m_tightness)
            settings.setRadialMenuTightness(*m_tightness);
        settings.setLaunchPosition(QStringLiteral("middle"));
    });
    addRing(1, 8);
    addShortcut(QStringLiteral("first"), 1, 0);
    // Position 2 is the second slot of the ring's list.
    target = addShortcut(QStringLiteral("target"), 1, 2);
    testDisplay.xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
}

void X11RingFixture::TearDown()
{
    // Google Test runs TearDown even after SetUp stopped early, when no display may have been set.
    // Button state belongs to the X server, so a button left down by a failed drag would carry
    // over into the next test.
    if (!testDisplay.display().isEmpty())
        testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void X11RingFixture::xdotoolLater(const QStringList& arguments)
{
    // The call returns without waiting, so the caller's event loop keeps running. The process
    // deletes itself when it finishes, and qApp owns it until then.
    auto* process = new QProcess(qApp);
    process->setProcessEnvironment(testDisplay.environment());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(QStringLiteral("xdotool"), arguments);
}

QStringList X11RingFixture::moveTo(QPoint point)
{
    return {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
}

RadialMenuView& X11RingFixture::openRing()
{
    makeWindowManager(connection.get(), rawInput.get());
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    // Moving the fake clock doesn't draw anything: the tick applies the new time to the
    // animations, and repaint then paints at once instead of queueing.
    scheduler.advance(std::chrono::milliseconds(3000));
    RadialMenuView& view = canvas();
    view.animationEngine().tick();
    view.repaint();
    testDisplay.settle();
    return view;
}

RadialMenuView& X11RingFixture::canvas()
{
    // The cast result is dereferenced unchecked, so the menu window must exist and hold a
    // RadialMenuView.
    return *qobject_cast<RadialMenuView*>(windowManager().menuWindow()->content());
}

QPoint X11RingFixture::slotOnScreen(const QUuid& id)
{
    // Held in a local so that the frame outlives the slot pointer taken from it.
    const RingFrame frame = canvas().frame();
    const RingFrame::Slot* slot = frame.slotWithId(id);
    // EXPECT lets the function go on and return a value; a missing slot fails the test and gives
    // the point (0, 0).
    EXPECT_NE(slot, nullptr) << "no slot drawn";
    return slot ? canvas().mapToGlobal(slot->centre).toPoint() : QPoint();
}

std::shared_ptr<Shortcut> X11RingFixture::storedAt(std::int64_t ring, std::int64_t position)
{
    // Reads the repository on each call, so a move made by a drag shows up. The first match wins,
    // and null means that the position is empty.
    for (const auto& shortcut : shortcutRepository->fetchAllShortcuts()) {
        if (shortcut->ringIndex() == ring && shortcut->positionInRing() == position)
            return shortcut;
    }
    return nullptr;
}
