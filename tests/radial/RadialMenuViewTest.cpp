// The canvas's pointer handling: taps and long presses on the injected clock, the edit-mode drag,
// the remove and centre buttons, the tap-to-close rule, hover and tooltips, context menus.
#include "CanvasFixture.h"
#include "QtPrinters.h"

#include "platform/log/LogStore.h"
#include "radial/ContextMenuWidget.h"
#include "radial/RingFrame.h"
#include "radial/RingHitTester.h"
#include "radial/RingInputCapture.h"
#include "viewmodels/SettingsNavigationContext.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace quorbi;

namespace {

// Drives the canvas with synthetic pointer, key and menu events and checks what the model, the
// store, the launcher and the settings navigation record. SetUp stores one ring of eight slots
// with entries at positions 0, 2 and 4, and each test then shows it with open(). Press durations
// come from the injected clock, and holdFor fires the press timer by hand, so long presses need no
// real waiting. Tests aim with centreOf and read stored results by ring and position, since a
// slot's shortcut can be replaced.
class CanvasTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        // Chosen here so that tests can check that a request for an app names this very menu.
        menuId = QUuid::createUuid();
        addRing(1, 8, menuId);
        // Gaps at 1, 3, 5: the list index of a slot differs from its position.
        first = addShortcut(QStringLiteral("first"), 1, 0);
        // Stored through RingStore directly because this shortcut also gets a hotkey, which the
        // menu test later removes.
        second = RingStore::addShortcut(QStringLiteral("second"), 1, 2, QStringLiteral("second"), std::nullopt,
                                        QStringLiteral("k"));
        // The empty name is what makes this an unfilled slot: tapping it asks for an app instead
        // of launching.
        placeholder = RingStore::addShortcut(QString(), 1, 4);
    }

    // Fires the press timer as the event loop would after `seconds` more of holding.
    void holdFor(double seconds)
    {
        // The clock must move before the tick, which judges the press by the time held so far.
        // Successive calls add up: 0.1 and then 0.725 make 0.825 seconds.
        clock.advance(seconds);
        canvas().pressGesture().tick();
    }

    int launches() const { return int(launcher.calls.size()); }

    // The titles of a menu's entries, "-" for a divider.
    static std::vector<QString> titles(const ContextMenuWidget& menu)
    {
        std::vector<QString> result;
        for (const QAction* action : menu.actions())
            result.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }
    // Triggers the entry directly, so the menu need not be on screen. An unknown title fails the
    // test, which would otherwise carry on as if the entry had done nothing.
    static void choose(ContextMenuWidget& menu, const QString& title)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == title) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    // A point of the slot's remove button, found through the hit tester.
    std::optional<QPointF> deleteButtonPoint(const QUuid& id)
    {
        const RingFrame frame = canvas().frame();
        const RingFrame::Slot* slot = frame.slotWithId(id);
        if (!slot)
            return std::nullopt;
        // Half the side of the square to search, scaled as the slot is drawn.
        const double reach = slot->stackSide * slot->scale;
        // Scans from the top in steps of one point, so the result lies on the upper edge of the
        // button, not in its middle.
        for (double dy = -reach; dy <= reach; dy += 1.0) {
            for (double dx = -reach; dx <= reach; dx += 1.0) {
                const QPointF point = slot->centre + QPointF(dx, dy);
                const RingHit hit = RingHitTester::hitTest(frame, point);
                // The id matters because the square can reach into a neighbouring slot's button.
                if (hit.kind == RingHit::Kind::deleteButton && hit.slotId == id)
                    return point;
            }
        }
        return std::nullopt;
    }

    // Opens the menu of a secondary click at `point` as the toolkit does and, with the menu on
    // screen, runs `whileOpen`; then whether the menu was still open (it is closed then).
    bool secondaryClickWhile(QPointF point, const std::function<void()>& whileOpen)
    {
        bool ran = false;
        bool stillOpen = false;
        // Must be queued before the event is sent: sendEvent returns only once the menu has
        // closed, and the menu's own event loop is what runs this callback. It also keeps the
        // captured locals alive while the callback runs.
        QTimer::singleShot(0, &canvas(), [&] {
            ran = true;
            if (!qobject_cast<ContextMenuWidget*>(QApplication::activePopupWidget()))
                return;
            whileOpen();
            // Asked again because whileOpen may have closed the menu. One that is still open must
            // be closed here, or its event loop would not end and sendEvent would not return.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                stillOpen = true;
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, point.toPoint(), canvas().mapToGlobal(point.toPoint()));
        QApplication::sendEvent(&canvas(), &event);
        EXPECT_TRUE(ran) << "no menu opened";
        return stillOpen;
    }
    // Keys as the platform delivers them: to the ring's window, which has the focus.
    void typeIntoTheRing(const std::vector<Qt::Key>& keys)
    {
        // Sent to the native window and not to the canvas widget, so that Qt itself passes the key
        // on to an open popup.
        for (const Qt::Key key : keys)
            QTest::keyClick(canvas().window()->windowHandle(), key);
    }

    QUuid menuId;
    // Positions 0, 2 and 4, but list indices 0, 1 and 2.
    std::shared_ptr<Shortcut> first;
    std::shared_ptr<Shortcut> second;
    std::shared_ptr<Shortcut> placeholder;
};

TEST_F(CanvasTest, AReleaseSoonerThanTheQuickClickThresholdLaunchesAndNoLaterOne)
{
    struct Case {
        double held;
        bool launches;
    };
    // The 0.149 and 0.15 rows pin the threshold as exclusive: a release at exactly 0.15 no longer
    // launches. 0.8 falls between a click and a long press and does neither.
    for (const Case& c : {Case{0.0, true}, Case{0.149, true}, Case{0.15, false}, Case{0.8, false}}) {
        SCOPED_TRACE(c.held);
        open();
        // The launcher's list keeps growing over the rounds, so each round compares against its
        // own start.
        const int before = launches();
        press(centreOf(first));
        // The clock advances without a tick, so the release itself has to judge how long the
        // button was held.
        clock.advance(c.held);
        release(centreOf(first));
        EXPECT_EQ(launches() - before, c.launches ? 1 : 0);
        EXPECT_EQ(windowManager().isMenuVisible(), !c.launches) << "a launch closes the ring";
        EXPECT_FALSE(canvas().pressGesture().isTimerActive());
        // Rounds without a launch leave the ring open; hiding it gives the next round the same
        // start.
        windowManager().hideMenu();
    }
}

TEST_F(CanvasTest, ALongPressReportsItsProgressFromTheThresholdAndEntersEditModeWithoutALaunch)
{
    RadialMenuView& view = open();
    std::vector<double> reports;
    // Samples the progress at each signal, so the test checks the number and order of the reports
    // as well as their values.
    QObject::connect(&model(), &RadialMenuViewModel::longPressProgressChanged, &view,
                     [&] { reports.push_back(model().longPressProgress()); });

    press(centreOf(first));
    EXPECT_TRUE(view.pressGesture().isTimerActive());
    EXPECT_TRUE(view.slotStates().value(first->id()).isPressing);
    holdFor(0.1);
    EXPECT_TRUE(reports.empty()) << "nothing before the quick-click threshold";

    // Progress runs from the threshold at 0.15 to the long press at 1.5, a span of 1.35 seconds,
    // and 0.675 of it has passed.
    holdFor(0.725); // 0.825 s in: (0.825 - 0.15) / 1.35
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports.back(), 0.5, 1e-9);
    EXPECT_EQ(model().longPressShortcutId(), first->id());
    EXPECT_FALSE(model().isEditMode());

    holdFor(0.675); // 1.5 s in
    EXPECT_TRUE(model().isEditMode());
    EXPECT_FALSE(view.pressGesture().isTimerActive());
    EXPECT_THAT(reports, ::testing::ElementsAre(::testing::DoubleNear(0.5, 1e-9), 1.0, 0.0))
        << "capped at 1, then cleared when the timer stops";
    EXPECT_FALSE(model().longPressShortcutId().has_value());

    // Edit mode began with the button still down, so this release ends a press already used up and
    // must not count as a click.
    release(centreOf(first));
    EXPECT_EQ(launches(), 0);
    EXPECT_TRUE(model().isEditMode());
    EXPECT_TRUE(windowManager().isMenuVisible());
    EXPECT_FALSE(view.slotStates().value(first->id()).isPressing);
}

TEST_F(CanvasTest, ALongPressLetGoEarlyLaunchesNothingAndClearsItsProgressOnce)
{
    open();
    std::vector<double> reports;
    QObject::connect(&model(), &RadialMenuViewModel::longPressProgressChanged, &canvas(),
                     [&] { reports.push_back(model().longPressProgress()); });
    press(centreOf(first));
    holdFor(0.8);
    release(centreOf(first));
    EXPECT_EQ(launches(), 0);
    EXPECT_FALSE(model().isEditMode());
    // The press was held 0.65 seconds beyond the threshold, giving about 0.48. ElementsAre also
    // fixes the count, so clearing the progress twice would fail.
    EXPECT_THAT(reports, ::testing::ElementsAre(::testing::DoubleNear(0.65 / 1.35, 1e-9), 0.0));
}

TEST_F(CanvasTest, HidingTheRingMidPressStopsTheTimerAndTheNextShowingIsNotInEditMode)
{
    open();
    press(centreOf(first));
    holdFor(0.5);
    windowManager().hideMenu();
    EXPECT_FALSE(canvas().pressGesture().isTimerActive());
    EXPECT_FALSE(canvas().pressGesture().isPressing());
    // A firing already queued when the ring hid finds nothing to do.
    holdFor(2.0);
    // By now 2.5 seconds have passed since the press, well over the 1.5 needed, so a press that
    // had survived the hiding would have switched edit mode on.
    EXPECT_FALSE(model().isEditMode());

    open();
    EXPECT_FALSE(model().isEditMode());
    release(centreOf(first));
    EXPECT_EQ(launches(), 0) << "the release belongs to the abandoned press";
}

TEST_F(CanvasTest, ASlotLeavingTheRingMidPressStopsItsTimer)
{
    open();
    press(centreOf(second));
    holdFor(0.5);
    // The model is handed its own copy from the visible list, matched by id, and not the pointer
    // kept by the fixture.
    std::shared_ptr<Shortcut> shown;
    for (const auto& candidate : model().cachedVisibleShortcuts()) {
        if (candidate->id() == second->id())
            shown = candidate;
    }
    ASSERT_NE(shown, nullptr);
    model().removeShortcut(shown);
    // The timer has to be stopped by the removal itself, before any further tick. The hold that
    // follows brings the total to 2 seconds, enough for a long press had it lived on.
    EXPECT_FALSE(canvas().pressGesture().isTimerActive());
    holdFor(1.5);
    EXPECT_FALSE(model().isEditMode());
}

TEST_F(CanvasTest, HidingTheRingMidDragAbandonsTheDragAndStoresNothing)
{
    open();
    model().enterEditMode();
    const QPointF start = centreOf(first);
    press(start);
    moveHeld(centreOf(second));
    // Makes sure a drag is really under way; otherwise the checks after hiding would pass without
    // testing anything.
    ASSERT_NE(model().draggedShortcut(), nullptr);
    windowManager().hideMenu();
    EXPECT_EQ(model().draggedShortcut(), nullptr);
    EXPECT_TRUE(model().temporaryPositions().isEmpty());

    open();
    EXPECT_FALSE(model().isEditMode());
    // Released over another slot in the new showing: had the drag survived, this would store a
    // move. Both shortcuts must still be at their old positions.
    release(centreOf(second));
    EXPECT_EQ(storedAt(1, 0)->name(), QStringLiteral("first"));
    EXPECT_EQ(storedAt(1, 2)->name(), QStringLiteral("second"));
}

TEST_F(CanvasTest, AnEditModeDragStartsAtTenPointsFollowsThePointerAndStoresWhereItEnds)
{
    RadialMenuView& view = open();
    model().enterEditMode();
    std::vector<QString> calls;
    // One signal reports both the beginning and the end of a drag; whether the model still holds a
    // dragged shortcut tells them apart.
    QObject::connect(&model(), &RadialMenuViewModel::draggedShortcutChanged, &view,
                     [&] { calls.push_back(model().draggedShortcut() ? "start" : "clear"); });
    QObject::connect(&model(), &RadialMenuViewModel::dragHoverPositionChanged, &view,
                     [&] { calls.push_back("hover"); });

    const QPointF start = centreOf(first);
    const QPointF target = centreOf(placeholder);
    press(start);
    moveHeld(start + QPointF(6, 7)); // 9.2 points
    EXPECT_TRUE(calls.empty()) << "shorter than the minimum distance";
    EXPECT_EQ(launches(), 0);

    // Offsets of 6 and 8 give a distance of exactly 10, so the minimum distance is inclusive.
    moveHeld(start + QPointF(6, 8)); // exactly 10 points
    ASSERT_NE(model().draggedShortcut(), nullptr);
    EXPECT_EQ(model().draggedShortcut()->id(), first->id());
    moveHeld(target);
    // The address carries the slot's position, 4, and not its list index, 2.
    EXPECT_EQ(model().dragHoverPosition(), (SlotAddress{1, 4}));
    release(target);
    // One start, the first move of the drag reporting its place too, one end.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.at(0), QStringLiteral("start"));
    EXPECT_EQ(calls.at(1), QStringLiteral("hover"));
    // Start and end must come exactly once, while the number of hover reports is left open.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), QStringLiteral("start")), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), QStringLiteral("clear")), 1);
    EXPECT_EQ(model().draggedShortcut(), nullptr);
    EXPECT_EQ(launches(), 0);

    const auto moved = storedAt(1, 4);
    ASSERT_NE(moved, nullptr);
    // The same id at the new position shows that the shortcut was moved and not copied into a new
    // one.
    EXPECT_EQ(moved->id(), first->id());
}

TEST_F(CanvasTest, AnEditModeDragTheFilterRefusesEndsWithoutAnError)
{
    // Only the app of the second shortcut is running, so that is the slot the filter leaves
    // available to drag.
    runningApps.setApplications({FakeRunningApps::app(QStringLiteral("second"), QStringLiteral("Second"))});
    open();
    model().toggleRunningAppsFilter();
    settle();
    ASSERT_TRUE(model().showOnlyRunningApps());
    model().enterEditMode();
    // Taken after the setup, so that only errors logged from the drag onwards are collected.
    const QDateTime since = QDateTime::currentDateTime();

    const QPointF start = centreOf(second);
    press(start);
    // 20 points is beyond the minimum distance of 10, so a drag does start before the filter
    // refuses it.
    moveHeld(start + QPointF(0, 20));
    moveHeld(canvasCentre());
    release(canvasCentre());

    EXPECT_EQ(model().draggedShortcut(), nullptr);
    QStringList errors;
    for (const log::LogEntry& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), since)) {
        if (entry.level == log::LogLevel::Error)
            errors << entry.message;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(storedAt(1, 2)->id(), second->id());
    EXPECT_EQ(launches(), 0);
}

TEST_F(CanvasTest, AClickInEditModeLaunchesNothingAndTheRemoveButtonClearsTheSlot)
{
    open();
    model().enterEditMode();
    settle(); // the remove buttons fade in
    // A click this short would launch outside edit mode.
    click(centreOf(second));
    EXPECT_EQ(launches(), 0);
    EXPECT_TRUE(model().isEditMode());

    const std::optional<QPointF> button = deleteButtonPoint(second->id());
    ASSERT_TRUE(button) << "the filled slot shows a remove button in edit mode";
    hover(*button);
    EXPECT_TRUE(canvas().slotStates().value(second->id()).isDeleteButtonHovered);
    click(*button);
    // Removing an item leaves an entry at the position, with a new id and an empty name, instead
    // of no entry at all.
    const auto cleared = storedAt(1, 2);
    ASSERT_NE(cleared, nullptr);
    EXPECT_NE(cleared->id(), second->id());
    EXPECT_TRUE(cleared->name().isEmpty());
}

TEST_F(CanvasTest, TappingAnEmptyPlaceholderAsksTheSettingsWindowToFillItsSlot)
{
    open();
    click(centreOf(placeholder));
    EXPECT_EQ(launches(), 0);
    ASSERT_TRUE(navigation.pendingSlotAssignment().has_value());
    EXPECT_EQ(navigation.pendingSlotAssignment()->ringIndex, 1);
    // The request must carry the position. The list index, 2, would send the app to the slot of
    // the second shortcut.
    EXPECT_EQ(navigation.pendingSlotAssignment()->positionInRing, 4);
    EXPECT_EQ(navigation.pendingSlotAssignment()->menuId, menuId);
    EXPECT_EQ(navigation.targetTab(), SettingTab::apps);
    EXPECT_EQ(opening.shown, 1);
    EXPECT_TRUE(windowManager().isMenuVisible()) << "asking for an application leaves the ring open";
}

TEST_F(CanvasTest, TheTapToCloseRuleLeavesEditModeFirstAndIgnoresClicksAfterAPanelDrag)
{
    open();
    const QPointF corner(3, 3);
    const QPointF circle = canvasCentre() + QPointF(45, 0);
    // Confirms what lies under the two points before relying on them, so a change of layout stops
    // the test here instead of making the later checks mean something else.
    ASSERT_EQ(RingHitTester::hitTest(canvas().frame(), corner).kind, RingHit::Kind::tapArea);
    ASSERT_EQ(RingHitTester::hitTest(canvas().frame(), circle).kind, RingHit::Kind::backgroundCircle);

    // No clock time passes before the click that follows, so it falls into the cooldown; advancing
    // by 0.3 seconds then gets past it.
    windowManager().noteWindowDragEnded();
    click(corner);
    EXPECT_TRUE(windowManager().isMenuVisible()) << "within the drag cooldown";
    clock.advance(0.3);

    press(corner);
    release(corner + QPointF(6, 8));
    EXPECT_TRUE(windowManager().isMenuVisible()) << "a press that travelled 10 points is no click";

    // In edit mode the first click only leaves that mode, and it takes a second one to close the
    // ring.
    model().enterEditMode();
    click(circle);
    EXPECT_FALSE(model().isEditMode());
    EXPECT_TRUE(windowManager().isMenuVisible());
    click(corner);
    EXPECT_FALSE(windowManager().isMenuVisible());

    open();
    click(canvasCentre());
    EXPECT_FALSE(windowManager().isMenuVisible()) << "the centre button closes";
    EXPECT_EQ(launches(), 0);
}

TEST_F(CanvasTest, HoverNamesTheSlotToTheModelAndTooltipsComeFromTheHitTester)
{
    RadialMenuView& view = open();
    hover(centreOf(second));
    EXPECT_EQ(model().hoveredShortcutName(), QStringLiteral("second"));
    EXPECT_TRUE(view.slotStates().value(second->id()).isHovered);
    EXPECT_EQ(view.tooltipAt(centreOf(second)), QStringLiteral("second"));

    hover(centreOf(first));
    EXPECT_EQ(model().hoveredShortcutName(), QStringLiteral("first"));
    EXPECT_FALSE(view.slotStates().value(second->id()).isHovered);

    // The centre button is no slot, so the name must be cleared while the button's own hover flag
    // is set.
    hover(canvasCentre());
    EXPECT_FALSE(model().hoveredShortcutName().has_value());
    EXPECT_TRUE(view.isCloseButtonHovered());
    EXPECT_EQ(view.tooltipAt(canvasCentre()), QStringLiteral("Close menu (ESC)"));

    hover(QPointF(3, 3));
    EXPECT_FALSE(view.isCloseButtonHovered());
    EXPECT_TRUE(view.tooltipAt(QPointF(3, 3)).isEmpty());

    // Hovers a slot again so that hiding the ring has a name to clear.
    hover(centreOf(first));
    windowManager().hideMenu();
    EXPECT_FALSE(model().hoveredShortcutName().has_value()) << "a hidden ring hovers nothing";
}

TEST_F(CanvasTest, SlotMenusActOnTheSlotTheyOpenedOn)
{
    RadialMenuView& view = open();
    EXPECT_FALSE(view.makeContextMenu(QPointF(3, 3))) << "the tap area has no menu";
    EXPECT_FALSE(view.makeContextMenu(canvasCentre())) << "nor the centre button";

    auto filled = view.makeContextMenu(centreOf(second));
    ASSERT_TRUE(filled);
    EXPECT_THAT(
        titles(*filled),
        ::testing::ElementsAre("Remove Item", "-", "Open Settings", "-", "Enter Edit Mode", "-", "Remove Hotkey (K)"));
    // Remove Hotkey clears the key of the slot at position 2, the second in the list.
    choose(*filled, QStringLiteral("Remove Hotkey (K)"));
    // Accepts a missing hotkey as well as an empty one.
    EXPECT_TRUE(storedAt(1, 2)->hotkey().value_or(QString()).isEmpty());
    EXPECT_EQ(storedAt(1, 2)->name(), QStringLiteral("second"));

    // An empty slot offers Add App in place of Remove Item and has no hotkey entry.
    auto empty = view.makeContextMenu(centreOf(placeholder));
    ASSERT_TRUE(empty);
    EXPECT_THAT(titles(*empty), ::testing::ElementsAre("Add App", "-", "Open Settings", "-", "Enter Edit Mode"));
    choose(*empty, QStringLiteral("Add App"));
    ASSERT_TRUE(navigation.pendingSlotAssignment().has_value());
    EXPECT_EQ(navigation.pendingSlotAssignment()->positionInRing, 4);
    EXPECT_EQ(navigation.pendingSlotAssignment()->menuId, menuId);
    EXPECT_EQ(opening.shown, 1);

    auto removing = view.makeContextMenu(centreOf(first));
    ASSERT_TRUE(removing);
    choose(*removing, QStringLiteral("Enter Edit Mode"));
    EXPECT_TRUE(model().isEditMode());
    // Builds a second menu after the switch, to show that Remove Item also works from a menu made
    // in edit mode.
    auto again = view.makeContextMenu(centreOf(first));
    ASSERT_TRUE(again);
    choose(*again, QStringLiteral("Remove Item"));
    EXPECT_TRUE(storedAt(1, 0)->name().isEmpty());
    EXPECT_TRUE(windowManager().isMenuVisible());
}

TEST_F(CanvasTest, AnOpenMenuTakesTheRingsKeysAndGoesWhenTheRingIsHidden)
{
    // settingsShown is how often the keys should open the settings. In the second case the first
    // Down selects Remove Item, the second skips the divider to Open Settings, and Return triggers
    // it, giving 1.
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int settingsShown;
    };
    // The filled slot's menu: Remove Item, Open Settings, Enter Edit Mode, Remove Hotkey (K).
    const std::vector<Case> cases = {
        {"Escape closes the menu only", {Qt::Key_Escape}, 0},
        {"the arrows and Return choose an entry", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 1},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opening.shown = 0;
        // False means that the keys themselves closed the menu, so the helper found none left to
        // close.
        EXPECT_FALSE(secondaryClickWhile(centreOf(second), [&] { typeIntoTheRing(c.keys); }));
        EXPECT_EQ(opening.shown, c.settingsShown);
        EXPECT_TRUE(windowManager().isMenuVisible());
        EXPECT_EQ(launches(), 0);
        // If the arrows had also reached the ring, its selection would have moved along with the
        // menu's.
        EXPECT_EQ(model().activeIndex(), 0) << "the ring's selection did not move";
        // One Down too few would have chosen Remove Item and emptied this slot.
        EXPECT_EQ(storedAt(1, 2)->name(), QStringLiteral("second"));
    }

    // Hiding the ring takes its menu away: no entry may act on slots nobody sees.
    EXPECT_FALSE(secondaryClickWhile(centreOf(second), [&] { windowManager().hideMenu(); }));
    EXPECT_EQ(storedAt(1, 2)->name(), QStringLiteral("second"));
}

TEST_F(CanvasTest, TheCircleMenuOpensSettingsAndSwitchesEditMode)
{
    RadialMenuView& view = open();
    const QPointF circle = canvasCentre() + QPointF(45, 0);
    auto menu = view.makeContextMenu(circle);
    ASSERT_TRUE(menu);
    EXPECT_THAT(titles(*menu), ::testing::ElementsAre("Open Settings", "-", "Enter Edit Mode"));
    choose(*menu, QStringLiteral("Open Settings"));
    EXPECT_EQ(opening.shown, 1);
    EXPECT_FALSE(navigation.pendingSlotAssignment().has_value()) << "no slot is asked for";

    // The same menu object is used twice, which works because choose triggers entries without
    // showing the menu.
    choose(*menu, QStringLiteral("Enter Edit Mode"));
    EXPECT_TRUE(model().isEditMode());
    // A menu built during edit mode carries Exit Edit Mode where the earlier one had Enter Edit
    // Mode.
    auto editing = view.makeContextMenu(circle);
    ASSERT_TRUE(editing);
    EXPECT_THAT(titles(*editing), ::testing::ElementsAre("Open Settings", "-", "Exit Edit Mode"));
    choose(*editing, QStringLiteral("Exit Edit Mode"));
    EXPECT_FALSE(model().isEditMode());
}

TEST_F(CanvasTest, KeysAndTheWheelActOnlyWhileTheRingIsShownAndEscapeClosesThroughTheModel)
{
    open();
    EXPECT_TRUE(canvas().inputCapture()->isEnabled());
    int closes = 0;
    // Counts close requests in the model's callback, so the test sees exactly which Escape asks
    // for closing: the first only leaves edit mode, the second closes.
    model().setOnCloseMenu([&] { ++closes; });
    model().enterEditMode();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &escape);
    EXPECT_FALSE(model().isEditMode());
    EXPECT_EQ(closes, 0);
    QApplication::sendEvent(&canvas(), &escape);
    EXPECT_EQ(closes, 1);
    windowManager().hideMenu();
    // A hidden ring must stop capturing input, or keys and wheel turns would still act on it.
    EXPECT_FALSE(canvas().inputCapture()->isEnabled());
}

} // namespace
