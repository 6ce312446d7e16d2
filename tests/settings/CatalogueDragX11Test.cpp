// A tile of the settings window's grids (an application of the catalogue, a saved website) dragged
// with the real pointer onto a filled slot of the shown ring on the test X server: the drop makes
// the tile's item that slot's shortcut in the store.
#include "support/X11RingFixture.h"

#include "model/SavedWebsite.h"
#include "model/SavedWebsiteRepository.h"
#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"
#include "radial/RadialMenuView.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingPanel.h"
#include "settings/catalogue/AppTileModel.h"
#include "settings/catalogue/TileDelegate.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/editors/EditorTileStyle.h"
#include "settings/editors/WebsiteItem.h"
#include "settings/editors/WebsiteTileModel.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDrag>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using namespace quorbi;

namespace {

// Where a widget last saw the pointer move with the left button held, on the screen.
class PointerSeen : public QObject {
public:
    std::optional<QPoint> pressedMoveAt;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (move->buttons().testFlag(Qt::LeftButton))
                pressedMoveAt = move->globalPosition().toPoint();
        }
        return false;
    }
};

class CatalogueDragX11Test : public X11RingFixture {
protected:
    CatalogueDragX11Test()
        : X11RingFixture(1.0)
    {
    }

    // Shows the grid in a window of its own at (40, 40), drags its first tile with the pointer onto
    // the target slot of the shown ring and releases it there; whether the slot's stored shortcut
    // then changed. The drag runs its own event loop inside the grid's move handler, so
    // the pointer is driven from a timer, each step once the one before it has been seen.
    bool dragOntoTarget(TileGridView& grid, QAbstractItemModel& tiles)
    {
        RadialMenuView& view = openRing();
        const QPoint slot = slotOnScreen(target->id());
        if (slot.isNull())
            return false;
        const auto before = storedAt(1, 2);
        if (!before)
            return false;
        // The store hands out one object per record and the drop changes it in place: keep the
        // name, not the record, to compare with.
        const QString nameBefore = before->name();
        grid.setWindowFlag(Qt::Window);
        grid.setModel(&tiles);
        grid.setGeometry(40, 40, 320, 240);
        grid.show();
        if (!testDisplay.pumpUntil([&] { return grid.windowHandle() && grid.windowHandle()->isExposed(); })) {
            ADD_FAILURE() << "the grid was never shown";
            return false;
        }
        const QPoint tile = grid.viewport()->mapToGlobal(grid.visualRect(tiles.index(0, 0)).center());

        int step = 0;
        std::optional<int> stalledAt;
        const QDeadlineTimer stall(std::chrono::seconds(10));
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, &view, [&] {
            const bool dragging = grid.findChild<QDrag*>() != nullptr;
            if (step == 0 && dragging) {
                step = 1;
                xdotoolLater(moveTo(slot + QPoint(-12, 0)));
            } else if (step == 1 && view.slotStates().value(target->id()).isDropTargeted) {
                step = 2;
                xdotoolLater(moveTo(slot));
            } else if (step == 2 && QCursor::pos() == slot) {
                step = 3;
                xdotoolLater({QStringLiteral("mouseup"), QStringLiteral("1")});
            } else if (dragging && step < 3 && !stalledAt && stall.hasExpired()) {
                // A drag that never gets further keeps its own event loop, and this test, running:
                // the release ends it, and the wait below then reports where it stopped.
                stalledAt = step;
                xdotoolLater({QStringLiteral("mouseup"), QStringLiteral("1")});
            }
        });
        driver.start(50);
        // The list starts a drag on the second move of a pressed pointer, and the toolkit folds
        // motions queued back to back into one: the second move waits until the first was seen.
        PointerSeen seen;
        grid.viewport()->installEventFilter(&seen);
        testDisplay.xdotool(moveTo(tile));
        testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        const QPoint firstStep = tile + QPoint(15, 10);
        testDisplay.xdotool(moveTo(firstStep));
        if (!testDisplay.pumpUntil([&] { return seen.pressedMoveAt == firstStep; })) {
            ADD_FAILURE() << "the grid never saw the pressed pointer move";
            return false;
        }
        testDisplay.xdotool(moveTo(tile + QPoint(30, 20)));

        // The store is read until the drop's write shows, not only until the drag has ended.
        const bool landed = testDisplay.pumpUntil([&] {
            const auto stored = storedAt(1, 2);
            return step == 3 && !stalledAt && stored && stored->name() != nameBefore;
        });
        if (!landed)
            ADD_FAILURE() << "the drop stored nothing; reached step " << stalledAt.value_or(step);
        return landed;
    }
};

TEST_F(CatalogueDragX11Test, AnApplicationTileDraggedOntoASlotBecomesItsShortcut)
{
    AppTileModel tiles;
    tiles.setItems({DiscoveredApp(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
                                  QUrl::fromLocalFile(QStringLiteral("/opt/editor/editor.desktop")), std::nullopt)});
    TileGridView grid(TileGridKind::catalogue, new TileDelegate(TileDelegate::Style{}));

    ASSERT_TRUE(dragOntoTarget(grid, tiles));
    const auto filled = storedAt(1, 2);
    EXPECT_EQ(filled->bundleIdentifier(), QStringLiteral("org.example.Editor"));
    EXPECT_EQ(filled->appPath(), QStringLiteral("/opt/editor/editor.desktop"));
    EXPECT_EQ(filled->name(), QStringLiteral("Editor"));
    EXPECT_EQ(filled->id(), target->id()) << "the slot's shortcut is changed, not replaced";
}

TEST_F(CatalogueDragX11Test, AWebsiteTileDraggedOntoASlotBecomesItsShortcut)
{
    // The site is saved first and the tile made from the stored record, as the page lists it.
    SavedWebsiteRepository websites(container->mainContext(), *shortcutRepository);
    SavedWebsite::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("Example");
    values.url = QStringLiteral("https://example.org/start");
    values.preferredBrowser = QStringLiteral("org.example.Browser");
    ASSERT_TRUE(websites.save(SavedWebsite::create(values)).ok());
    std::vector<WebsiteItem> items;
    for (const auto& website : websites.fetchSavedWebsites())
        items.push_back(WebsiteItem::of(*website));
    ASSERT_EQ(items.size(), 1u);
    WebsiteTileModel tiles;
    tiles.setWebsites(std::move(items));
    TileGridView grid(TileGridKind::editor, new TileDelegate(EditorTileStyle::make(QStringLiteral("globe"), true)));

    ASSERT_TRUE(dragOntoTarget(grid, tiles));
    const auto filled = storedAt(1, 2);
    EXPECT_EQ(filled->websiteURL(), QStringLiteral("https://example.org/start"));
    EXPECT_EQ(filled->preferredBrowser(), QStringLiteral("org.example.Browser"));
    EXPECT_EQ(filled->name(), QStringLiteral("Example"));
    EXPECT_EQ(filled->bundleIdentifier(), std::nullopt);
    EXPECT_EQ(storedAt(1, 0)->name(), QStringLiteral("first")) << "the other slot is left alone";
}

} // namespace
