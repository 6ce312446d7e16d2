// The ring's canvas on the test X server: items dragged with the real pointer from a window of the
// program fill the slot they are dropped on, a drag from another program is refused, the opened
// ring shows its icons on screen with and without a compositor, and a window of ours that shows
// through the ring around its elements gets its clicks there.
#include "PayloadDragSource.h"
#include "support/X11RingFixture.h"

#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"
#include "radial/RadialMenuView.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingHitTester.h"
#include "radial/RingPanel.h"
#include "shared/drag/DraggableApp.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

using namespace quorbi;

namespace {

const QColor iconColour(0xd0, 0x20, 0x90);

// Counts the drag events that reach a widget.
class DragEventCounter : public QObject {
public:
    int enters = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter)
            ++enters;
        return false;
    }
};

class CanvasX11Test : public X11RingFixture {
protected:
    CanvasX11Test()
        : X11RingFixture(1.0)
    {
    }

    void SetUp() override
    {
        X11RingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(iconColour);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        icon.save(&png, "PNG");
        target->setIconData(png.data());
        EXPECT_TRUE(shortcutRepository->save(target));
    }

    void expectIconAtSlotCentre(const char* screenshot)
    {
        RadialMenuView& view = openRing();
        const QPoint centre = slotOnScreen(target->id());
        const bool shown = testDisplay.pumpUntil([&] {
            view.animationEngine().tick();
            const QColor pixel = testDisplay.screenPixel(centre);
            return std::abs(pixel.red() - iconColour.red()) <= 6 && std::abs(pixel.green() - iconColour.green()) <= 6
                && std::abs(pixel.blue() - iconColour.blue()) <= 6;
        });
        EXPECT_TRUE(shown) << "at the slot centre: " << testDisplay.screenPixel(centre).name().toStdString();
        const QString folder = QStringLiteral(QUORBI_TEST_ARTIFACTS_DIR);
        QDir().mkpath(folder);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(screenshot));
    }
};

TEST_F(CanvasX11Test, ADragFromAnotherWindowOfTheProgramFillsTheSlotUnderThePointer)
{
    RadialMenuView& view = openRing();
    const QPoint slot = slotOnScreen(target->id());
    ASSERT_FALSE(slot.isNull());

    const DraggableApp app(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), std::nullopt, std::nullopt);
    PayloadDragSource source(app.toJson());
    source.setGeometry(40, 40, 120, 120);
    source.show();
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return source.windowHandle() && source.windowHandle()->isExposed(); }));
    std::optional<Qt::DropAction> outcome;
    source.onFinished = [&](Qt::DropAction action) { outcome = action; };

    // The drag runs its own event loop inside the source's move handler: the pointer is driven
    // from there, each step once the one before it has been seen.
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, &view, [&] {
        if (step == 0 && source.isDragging()) {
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
    testDisplay.xdotool(moveTo(QPoint(100, 100)));
    testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    testDisplay.xdotool(moveTo(QPoint(115, 110)));

    EXPECT_TRUE(testDisplay.pumpUntil([&] { return outcome.has_value(); }))
        << "the drag did not end; reached step " << step;
    EXPECT_EQ(outcome, Qt::CopyAction);
    const auto filled = storedAt(1, 2);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->bundleIdentifier(), QStringLiteral("org.example.Editor"));
    EXPECT_EQ(storedAt(1, 1), nullptr) << "the slot's list index names another place";
    EXPECT_FALSE(view.slotStates().value(filled->id()).isDropTargeted);
}

TEST_F(CanvasX11Test, ADragFromAnotherProgramOfferingOurPayloadIsRefused)
{
    QProcess helper;
    helper.setProcessEnvironment(testDisplay.environment());
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(QUORBI_FOREIGN_DRAG_SOURCE), {QStringLiteral("40"), QStringLiteral("40")});
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return helper.canReadLine() || helper.state() == QProcess::NotRunning; }));
    ASSERT_EQ(helper.readLine().trimmed(), "ready");

    // A press in another program closes an open ring: the drag begins first, then the ring opens.
    testDisplay.xdotool(moveTo(QPoint(100, 100)));
    testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    testDisplay.xdotool(moveTo(QPoint(115, 110)));
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return helper.canReadLine() || helper.state() == QProcess::NotRunning; }));
    ASSERT_EQ(helper.readLine().trimmed(), "dragging");

    RadialMenuView& view = openRing();
    const QPoint slot = slotOnScreen(target->id());
    ASSERT_FALSE(slot.isNull());
    DragEventCounter counter;
    view.installEventFilter(&counter);
    testDisplay.xdotool(moveTo(slot + QPoint(-30, 0)));
    testDisplay.xdotool(moveTo(slot + QPoint(-12, 0)));
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return counter.enters > 0; }))
        << "the other program's drag never reached the ring";
    testDisplay.xdotool(moveTo(slot));
    testDisplay.settle();
    EXPECT_FALSE(view.slotStates().value(target->id()).isDropTargeted);
    testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    ASSERT_TRUE(testDisplay.pumpUntil([&] { return helper.canReadLine() || helper.state() == QProcess::NotRunning; }));
    EXPECT_EQ(helper.readLine().trimmed(), "finished 0") << "the drop was not refused";
    EXPECT_TRUE(helper.waitForFinished(10000));
    const auto kept = storedAt(1, 2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name(), QStringLiteral("target"));
    EXPECT_FALSE(kept->terminalCommand().has_value());
}

TEST_F(CanvasX11Test, WithoutACompositorTheOpenedRingShowsTheIconAtItsSlotCentre)
{
    ASSERT_FALSE(testDisplay.compositorRuns());
    expectIconAtSlotCentre("canvas-without-compositor.png");
    EXPECT_FALSE(windowManager().menuWindow()->hasCompositor());
}

TEST_F(CanvasX11Test, WithACompositorTheOpenedRingShowsTheIconAtItsSlotCentre)
{
    QProcess compositor;
    compositor.setProcessEnvironment(testDisplay.environment());
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return testDisplay.compositorRuns(); }))
        << "xcompmgr did not take the compositor selection";
    expectIconAtSlotCentre("canvas-with-compositor.png");
    EXPECT_TRUE(windowManager().menuWindow()->hasCompositor());
    windowManager().hideMenu();
    compositor.terminate();
    compositor.waitForFinished(5000);
    testDisplay.pumpUntil([&] { return !testDisplay.compositorRuns(); });
}

TEST_F(CanvasX11Test, AWindowOfOursShowingThroughTheRingTakesTheFirstClickAroundTheRingsElements)
{
    RadialMenuView& view = openRing();
    RingPanel& panel = *windowManager().menuWindow();
    const QRect frame = panel.geometry();
    // Between the background circle and the panel's edge, where the ring draws and takes nothing.
    const QPoint around = frame.center() + QPoint(0, frame.height() / 2 - 30);
    ASSERT_EQ(RingHitTester::hitTest(view.frame(), view.mapFromGlobal(QPointF(around))).kind, RingHit::Kind::tapArea);
    const QPoint slot = slotOnScreen(target->id());

    // A window of ours under the ring, as the settings window lies under it after "Add App".
    QPushButton tile(QStringLiteral("Tile"));
    int clicks = 0;
    QObject::connect(&tile, &QPushButton::clicked, [&] { ++clicks; });
    tile.setGeometry(
        QRect(QPoint(frame.left() + 20, frame.center().y() - 20), QPoint(frame.right() - 20, frame.bottom() - 10)));
    ASSERT_TRUE(tile.geometry().contains(around));
    tile.show();
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return tile.windowHandle() && tile.windowHandle()->isExposed(); }));
    // With no window manager to keep the ring above, it is raised by hand.
    panel.raise();
    testDisplay.settle();
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return panel.inputRegion().has_value(); }));

    auto clickAt = [&](QPoint point) {
        testDisplay.xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                             QStringLiteral("click"), QStringLiteral("1")});
        testDisplay.settle();
    };
    clickAt(around);
    EXPECT_TRUE(testDisplay.pumpUntil([&] { return clicks == 1; })) << "the window under the ring missed the click";
    EXPECT_TRUE(windowManager().isMenuVisible()) << "a click in our own window leaves the ring open";

    // Over the same window the ring's slot still takes its click, and the window gets none.
    tile.setGeometry(QRect(slot - QPoint(60, 60), QSize(120, 120)));
    testDisplay.settle();
    ASSERT_TRUE(testDisplay.pumpUntil(
        [&] { return panel.inputRegion() && panel.inputRegion()->contains(slot - frame.topLeft()); }));
    clickAt(slot);
    scheduler.runAll();
    EXPECT_FALSE(windowManager().isMenuVisible()) << "the slot was not launched";
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls.first().shortcutId, target->id());
    EXPECT_EQ(clicks, 1);

    // With no window of ours under it, a click around the elements is a tap on the ring's empty
    // area, which closes it.
    tile.hide();
    openRing();
    ASSERT_FALSE(panel.inputRegion().has_value());
    clickAt(around);
    EXPECT_TRUE(testDisplay.pumpUntil([&] { return !windowManager().isMenuVisible(); }));
    EXPECT_EQ(clicks, 1);
}

} // namespace
