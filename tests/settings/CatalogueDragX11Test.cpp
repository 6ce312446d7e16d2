// An application tile of the catalogue grid dragged with the real pointer onto a shown ring slot
// on the test X server: the drop makes the application that slot's shortcut.
#include "WindowManagerFixture.h"
#include "X11TestDesktop.h"

#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"
#include "radial/RadialMenuView.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingPanel.h"
#include "settings/AppTileModel.h"
#include "settings/TileDelegate.h"
#include "settings/TileGridView.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QDrag>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace quorbi;

namespace {

class CatalogueDragX11Test : public ::testing::Test, public WindowManagerFixture {
protected:
    void SetUp() override
    {
        const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        connection = x11::XConnection::open(display);
        testDisplay = X11TestDesktop(display, connection.get(), std::chrono::milliseconds(15000));
        ASSERT_TRUE(connection) << "cannot open " << display.constData();
        rawInput = std::make_unique<x11::RawInput>(connection.get());
        changeSettings([](AppSettings& settings) {
            settings.setRadialMenuScale(1.0);
            settings.setRadialMenuTightness(1.0);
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

    // For use inside a drag's own event loop, which must keep running meanwhile.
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

    std::unique_ptr<x11::XConnection> connection;
    std::unique_ptr<x11::RawInput> rawInput;
    X11TestDesktop testDisplay;
    std::shared_ptr<Shortcut> target;
};

TEST_F(CatalogueDragX11Test, AnApplicationTileDraggedOntoASlotBecomesItsShortcut)
{
    RadialMenuView& view = openRing();
    const QPoint slot = slotOnScreen(target->id());
    ASSERT_FALSE(slot.isNull());

    AppTileModel tiles;
    tiles.setItems({DiscoveredApp(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
                                  QUrl::fromLocalFile(QStringLiteral("/opt/editor/editor.desktop")), std::nullopt)});
    TileGridView grid(TileGridKind::catalogue, new TileDelegate(TileDelegate::Style{}));
    grid.setWindowFlag(Qt::Window);
    grid.setModel(&tiles);
    grid.setGeometry(40, 40, 240, 200);
    grid.show();
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return grid.windowHandle() && grid.windowHandle()->isExposed(); }));
    const QPoint tile = grid.viewport()->mapToGlobal(grid.visualRect(tiles.index(0)).center());

    // The drag runs its own event loop inside the grid's move handler: the pointer is driven from
    // there, each step once the one before it has been seen.
    int step = 0;
    bool dragEnded = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, &view, [&] {
        const bool dragging = grid.findChild<QDrag*>() != nullptr;
        if (step == 0 && dragging) {
            step = 1;
            xdotoolLater(moveTo(slot + QPoint(-12, 0)));
        } else if (step == 1 && view.slotStates().value(target->id()).isDropTargeted) {
            step = 2;
            xdotoolLater(moveTo(slot));
        } else if (step == 2) {
            step = 3;
            xdotoolLater({QStringLiteral("mouseup"), QStringLiteral("1")});
        } else if (step == 3 && !dragging) {
            dragEnded = true;
        }
    });
    driver.start(50);
    testDisplay.xdotool(moveTo(tile));
    testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    testDisplay.xdotool(moveTo(tile + QPoint(15, 10)));
    testDisplay.xdotool(moveTo(tile + QPoint(30, 20)));

    EXPECT_TRUE(testDisplay.pumpUntil([&] { return dragEnded; })) << "the drag did not end; reached step " << step;
    const auto filled = storedAt(1, 2);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->bundleIdentifier(), QStringLiteral("org.example.Editor"));
    EXPECT_EQ(filled->appPath(), QStringLiteral("/opt/editor/editor.desktop"));
    EXPECT_EQ(filled->name(), QStringLiteral("Editor"));
}

} // namespace
