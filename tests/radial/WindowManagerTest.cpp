/*
 * Runs a WindowManager and its ring panel against fakes and checks the panel's size, place and
 * visibility, the model behind it and the input monitors after each step. A test sets up rings,
 * menus or settings, makes the manager, then shows the menu and feeds it events. Time moves only
 * when a test advances the clock, delayed work runs only through the scheduler, and the pointer is
 * a value the tests set, so an outcome depends on the order of those calls. The manager caches
 * settings and rings, so a change made after a showing counts only once a notification has marked
 * the cache stale.
 */
#include "WindowManagerFixture.h"

#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/x11/InputEvent.h"
#include "radial/RadialMenuView.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingInputCapture.h"
#include "radial/RingPanel.h"
#include "radial/SettingsWindowOpening.h"
#include "shared/drag/DraggableKey.h"
#include "support/FakeRawInputSource.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace quorbi;

namespace {

// Fixes what the expected numbers rest on: the screen area, scale 1, tightness 1 and the launch
// position "middle". With these, the tests expect a side of 500 for no ring, one ring or two.
class WindowManagerTest : public ::testing::Test, public WindowManagerFixture {
protected:
    void SetUp() override
    {
        // The available area leaves out docks and bars and need not start at 0, 0, so expected
        // positions are worked out from its x and y too.
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Written before a test makes its manager, so the first showing already sees these values.
        changeSettings([](AppSettings& settings) {
            settings.setRadialMenuScale(1.0);
            settings.setRadialMenuTightness(1.0);
            settings.setLaunchPosition(QStringLiteral("middle"));
        });
    }

    // Dereferences the window unchecked, so it may be called only once makeWindowManager has run.
    RingPanel& panel() { return *windowManager().menuWindow(); }

    // Whether the badges the monitor reports reach the window's current model.
    bool modelHearsTheBadgeMonitor(WindowManager& manager)
    {
        const QHash<QString, BadgeInfo> badges{
            {QStringLiteral("org.example.Mail"), BadgeInfo{QStringLiteral("org.example.Mail"), QStringLiteral("2")}}};
        // The report goes to the monitor and the answer is read from the model, so equality proves
        // the link between the two. No event loop runs in between: the badges have to arrive
        // within this call.
        badgeMonitor.report(badges);
        return manager.radialMenuViewModel()->badges() == badges;
    }

    // One left-button event, sent to the panel's content as the toolkit would.
    void sendMouse(QEvent::Type type, Qt::MouseButtons held)
    {
        QWidget* target = panel().content();
        // Taken from the shared pointer value, so that the event and code that asks for the
        // pointer agree. The local point is mapped afresh for each event because the panel may
        // have moved since the last one.
        const QPointF global(*pointer);
        // Qt names no button as the cause of a move; the buttons still down are passed in held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // The event carries only its type: where the press happened is read from the pointer, which
    // must be set first. The handling waits for a later turn of the event loop, hence
    // processEvents before returning.
    void sendButton(x11::InputEventType type)
    {
        x11::InputEvent event;
        event.type = type;
        rawInput.sendButton(event);
        QCoreApplication::processEvents();
    }

    QRect screen;
    FakeRawInputSource rawInput;
};

TEST_F(WindowManagerTest, ConstructionBuildsAHiddenPanelWithTheModelAndItsContent)
{
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    EXPECT_FALSE(manager.isMenuVisible());
    EXPECT_FALSE(panel().isVisible());
    // By the sum used for five rings further down, one ring would need 80 + 60 + 2 × 120 = 380, so
    // 500 is a floor that holds even without rings.
    EXPECT_EQ(panel().size(), QSize(500, 500));
    EXPECT_TRUE(panel().windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(manager.radialMenuViewModel(), nullptr);
    EXPECT_TRUE(manager.radialMenuViewModel()->isDataLoaded());
    EXPECT_NE(qobject_cast<RadialMenuView*>(panel().content()), nullptr);
    EXPECT_TRUE(modelHearsTheBadgeMonitor(manager));
    EXPECT_FALSE(manager.hasDragMonitor());
    // The raw button tap belongs to a showing, so merely building the manager must not leave one
    // listening.
    EXPECT_EQ(rawInput.liveButtonTaps(), 0);
    // The warm-up on the next turn creates the native window without showing it.
    QCoreApplication::processEvents();
    // Qt sets this attribute once the native window exists, which for a widget never shown tells
    // the warm-up apart from a showing.
    EXPECT_TRUE(panel().testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(WindowManagerTest, ThePanelIsSizedForTheRingsAndPlacedWhereTheSettingsSay)
{
    // Three ordinary rings at scale 1 and tightness 1: a side of 620.
    addRing(1, 8);
    addRing(2, 8);
    addRing(3, 8);
    makeWindowManager(nullptr, &rawInput);
    const int side = 620;
    struct Case {
        const char* launchPosition;
        MenuShowSource source;
        QPoint topLeft;
    };
    // Kept as doubles until the final rounding, since QRect::center() would already have dropped
    // the half. On a screen 801 wide starting at 0, the middle is 400.5, less 310 is 90.5, which
    // rounds to 91.
    const double midX = screen.x() + screen.width() / 2.0;
    const double midY = screen.y() + screen.height() / 2.0;
    // Turns a wanted centre into a top-left corner. The pointer at 100, 120 gives -210, -190: the
    // panel is centred on it even where that leaves the screen.
    auto at = [&](double centreX, double centreY) {
        return QPoint(int(std::lround(centreX - side / 2.0)), int(std::lround(centreY - side / 2.0)));
    };
    pointer = QPoint(100, 120);
    // The 20 is the gap to the screen edge: for "top" the centre is 330 below the edge, so the
    // panel starts 20 below it. The menuBar source overrides the launch position, whichever it is,
    // and gives the middle.
    const std::vector<Case> cases = {
        {"middle", MenuShowSource::standard, at(midX, midY)},
        {"top", MenuShowSource::standard, at(midX, screen.y() + side / 2.0 + 20)},
        {"bottom", MenuShowSource::standard, at(midX, screen.y() + screen.height() - side / 2.0 - 20)},
        {"left", MenuShowSource::standard, at(screen.x() + side / 2.0 + 20, midY)},
        {"right", MenuShowSource::mouseChord, at(screen.x() + screen.width() - side / 2.0 - 20, midY)},
        {"atMouse", MenuShowSource::standard, at(100, 120)},
        {"atMouse", MenuShowSource::mouseChord, at(100, 120)},
        // Compared as exact text: another case is the pointer.
        {"Top", MenuShowSource::standard, at(100, 120)},
        {"atMouse", MenuShowSource::menuBar, at(midX, midY)},
        {"left", MenuShowSource::menuBar, at(midX, midY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.launchPosition) + " source " + std::to_string(int(c.source)));
        changeSettings(
            [&](AppSettings& settings) { settings.setLaunchPosition(QString::fromLatin1(c.launchPosition)); });
        // Marks the cached settings stale. Without it the second case would still be placed by the
        // first case's launch position.
        notify::NotificationCenter::shared().post(ProgramNotifications::settingsChanged);
        windowManager().showMenu(c.source);
        EXPECT_EQ(panel().geometry(), QRect(c.topLeft, QSize(side, side)));
        windowManager().hideMenu();
    }
}

TEST_F(WindowManagerTest, ASideThatIsNotWholeIsRoundedUp)
{
    // Defaults of scale 1.6 and tightness 0.8 with three rings give 915.2.
    changeSettings([](AppSettings& settings) {
        settings.setRadialMenuScale(1.6);
        settings.setRadialMenuTightness(0.8);
    });
    addRing(1, 8);
    addRing(2, 8);
    addRing(3, 8);
    makeWindowManager().showMenu(MenuShowSource::standard);
    // 915.2 works out as (80 + 60 + 2 × 120) × 1.6 = 608, plus 2 × 2 × 60 × 1.6 × 0.8 = 307.2 for
    // the two outer rings. The window takes the next whole number, while side() keeps the fraction
    // for those who compute with it.
    EXPECT_EQ(panel().size(), QSize(916, 916));
    EXPECT_DOUBLE_EQ(panel().side(), 915.2);
}

TEST_F(WindowManagerTest, TheCacheIsReadAgainOnlyAfterSettingsOrRingChanges)
{
    addRing(1, 8);
    WindowManager& manager = makeWindowManager();
    manager.showMenu(MenuShowSource::standard);
    EXPECT_EQ(panel().width(), 500);

    // Rings written without the notification: the cached rings still size the panel.
    addRing(2, 8);
    addRing(3, 8);
    // Three stored rings would need 620, so a width that stays 500 shows that neither of these
    // names makes the manager read the rings again.
    for (const QString& name : {ProgramNotifications::shortcutsChanged, ProgramNotifications::activeMenuChanged}) {
        notify::NotificationCenter::shared().post(name);
        manager.showMenu(MenuShowSource::standard);
        EXPECT_EQ(panel().width(), 500) << name.toStdString();
    }
    for (const QString& name :
         {ProgramNotifications::ringConfigurationChanged, ProgramNotifications::settingsChanged}) {
        SCOPED_TRACE(name.toStdString());
        manager.hideMenu();
        // Gives each pass a ring of its own: index 4 for the ring notification, then 5 for the
        // settings one, which makes five rings by the end.
        addRing(4 + (name == ProgramNotifications::settingsChanged ? 1 : 0), 8);
        notify::NotificationCenter::shared().post(name);
        // Either notification marks both caches stale, whichever of the two kinds of data changed.
        // The reading itself waits for the next showing.
        EXPECT_TRUE(manager.settingsCacheNeedsRefresh());
        EXPECT_TRUE(manager.ringsCacheNeedsRefresh());
        manager.showMenu(MenuShowSource::standard);
        EXPECT_FALSE(manager.ringsCacheNeedsRefresh());
    }
    // Five rings at scale 1: 80 + 60 + 2 × (120 + 4 × 60).
    EXPECT_EQ(panel().width(), 860);
}

TEST_F(WindowManagerTest, ThePanelIsSizedForTheActiveMenusRingsOnly)
{
    const auto main = addMenu(QStringLiteral("Main"), 0, true);
    const auto other = addMenu(QStringLiteral("Other"), 1, false);
    // Both menus have a ring with index 1, so an index identifies a ring only within its menu.
    addRing(1, 8, main->id());
    addRing(1, 8, other->id());
    addRing(2, 8, other->id());
    addRing(3, 8, other->id());
    addRing(4, 8, other->id());
    // The other menu's four rings would need 80 + 60 + 2 × (120 + 3 × 60) = 740, so a width of 500
    // shows they were left out.
    makeWindowManager().showMenu(MenuShowSource::standard);
    EXPECT_EQ(panel().width(), 500) << "four rings of a menu not shown must not size the panel";
}

TEST_F(WindowManagerTest, ShowAndHideInstallOneSetOfMonitorsAndAskForTheContextKeys)
{
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    QSignalSpy visible(&manager, &WindowManager::isMenuVisibleChanged);
    manager.showMenu(MenuShowSource::standard);
    // Shown again without hiding in between, to catch monitors piling up.
    manager.showMenu(MenuShowSource::standard);
    EXPECT_TRUE(manager.isMenuVisible());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(manager.hasDragMonitor());
    EXPECT_EQ(rawInput.liveButtonTaps(), 1) << "a second showing replaces the click-outside monitor";
    // Each showing asks for the context keys again, but visibility is announced only when it
    // changes, hence two registrations and one signal.
    EXPECT_EQ(coordinator.registerCount, 2);
    EXPECT_EQ(visible.count(), 1);

    manager.hideMenu();
    EXPECT_FALSE(manager.isMenuVisible());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(manager.hasDragMonitor());
    EXPECT_EQ(rawInput.liveButtonTaps(), 0);
    // One hide takes the keys away after two registrations: the calls are not counted against each
    // other.
    EXPECT_EQ(coordinator.unregisterCount, 1);

    // Hiding a hidden ring still takes the context keys away and changes nothing else.
    manager.hideMenu();
    EXPECT_EQ(coordinator.unregisterCount, 2);
    // Still the show and the first hide; the second hide announced nothing.
    EXPECT_EQ(visible.count(), 2);
    ASSERT_EQ(visible.at(1).at(0).toBool(), false);
}

TEST_F(WindowManagerTest, ASecondContentSetUpReplacesTheModel)
{
    addRing(1, 8);
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    // A QPointer turns null when its object is destroyed. Checking it straight after
    // setupContentView, with no event loop run, shows that the old model and content are already
    // gone by then.
    QPointer<RadialMenuViewModel> first = manager.radialMenuViewModel();
    QPointer<QWidget> firstContent = panel().content();
    ASSERT_TRUE(manager.setupContentView());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstContent.isNull());
    ASSERT_NE(manager.radialMenuViewModel(), nullptr);
    // The badge link was made to the first model, so the replacement must be connected as well or
    // its badges would stay empty.
    EXPECT_TRUE(modelHearsTheBadgeMonitor(manager));
    // The new model drives the ring: showing prepares it.
    manager.showMenu(MenuShowSource::standard);
    EXPECT_EQ(manager.radialMenuViewModel()->activeRingIndex(), 1);
}

// One press, move and release. The travel is measured from the press, and moves says whether the
// panel is expected to follow.
struct DragCase {
    const char* name;
    QPoint travel;
    bool editMode;
    bool moves;
};

TEST_F(WindowManagerTest, APressInThePanelMovesItOnceItTravelsTheThreshold)
{
    // The distance is the straight line and 30 itself counts: 21, 21 is about 29.7 and stays put,
    // while 18, 24 is exactly 30 and moves. Adding the two parts instead would let 21, 21 through
    // as 42.
    const std::vector<DragCase> cases = {
        {"29 points", {29, 0}, false, false}, {"just under 30 on a slant", {21, 21}, false, false},
        {"30 points", {30, 0}, false, true},  {"30 points on a slant", {18, 24}, false, true},
        {"far", {-120, 80}, false, true},     {"in edit mode", {120, 80}, true, false},
    };
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        manager.setEditMode(c.editMode);
        manager.showMenu(MenuShowSource::standard);
        const QPoint origin = panel().pos();
        // Made anew for each case, so its count starts at 0.
        QSignalSpy dragging(&manager, &WindowManager::isDraggingWindowChanged);
        pointer = panel().geometry().center();
        sendMouse(QEvent::MouseButtonPress, Qt::LeftButton);
        *pointer += c.travel;
        sendMouse(QEvent::MouseMove, Qt::LeftButton);
        // The panel follows by the whole travel, not just by what exceeds the threshold, so 30
        // points of travel move it 30.
        EXPECT_EQ(panel().pos(), c.moves ? origin + c.travel : origin);
        EXPECT_EQ(manager.isDraggingWindow(), c.moves);
        sendMouse(QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_FALSE(manager.isDraggingWindow());
        // A real drag announces its start and its end; a press that stayed short of the threshold,
        // or came in edit mode, announces nothing and starts no cooldown.
        EXPECT_EQ(dragging.count(), c.moves ? 2 : 0);
        EXPECT_EQ(manager.isInDragCooldown(), c.moves);
        // Outlasts the 0.2 second cooldown, so that one case cannot affect the next.
        clock.advance(1.0);
        manager.setEditMode(false);
        manager.hideMenu();
    }
}

TEST_F(WindowManagerTest, TheCooldownAfterAWindowDragEndsAfterAFifthOfASecond)
{
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    EXPECT_FALSE(manager.isInDragCooldown());
    manager.noteWindowDragEnded();
    clock.advance(0.1);
    EXPECT_TRUE(manager.isInDragCooldown());
    // Now 0.1999 seconds after the drag: still inside. The next step reaches 0.2, where the
    // cooldown is already over.
    clock.advance(0.0999);
    EXPECT_TRUE(manager.isInDragCooldown());
    clock.advance(0.0001);
    EXPECT_FALSE(manager.isInDragCooldown());
    // The first answer after the cooldown cleared it.
    clock.set(clock.now() - 0.15);
    // The clock now stands 0.05 seconds after the drag ended, which would count as cooldown had
    // the end time been kept.
    EXPECT_FALSE(manager.isInDragCooldown());
}

TEST_F(WindowManagerTest, APressOutsideOurWindowsClosesTheRingLaterUnlessInTheCooldown)
{
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    // A second top-level window of this process, placed at the top left, away from the outside
    // point at the bottom right. Presses on it must count as ours.
    QWidget settings;
    settings.setObjectName(QStringLiteral("settings"));
    settings.setGeometry(screen.x() + 10, screen.y() + 10, 100, 100);
    settings.show();
    manager.showMenu(MenuShowSource::standard);
    const QPoint outside(screen.right() - 2, screen.bottom() - 2);
    // On a small screen the panel could cover the point, and the closing cases would then mean
    // nothing.
    ASSERT_FALSE(panel().geometry().contains(outside));

    struct Case {
        const char* name;
        x11::InputEventType type;
        QPoint where;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"middle press outside", x11::InputEventType::otherMouseDown, outside, false},
        {"left release outside", x11::InputEventType::leftMouseUp, outside, false},
        {"left press in the settings window", x11::InputEventType::leftMouseDown, settings.geometry().center(), false},
        {"right press in the settings window", x11::InputEventType::rightMouseDown, settings.geometry().center(),
         false},
        {"left press in the panel", x11::InputEventType::leftMouseDown, panel().geometry().center(), false},
        {"left press outside", x11::InputEventType::leftMouseDown, outside, true},
        {"right press outside", x11::InputEventType::rightMouseDown, outside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the ring again after a case that closed it, and replaces the monitors where it is
        // still open.
        manager.showMenu(MenuShowSource::standard);
        pointer = c.where;
        x11::InputEvent event;
        event.type = c.type;
        // False means the event was not swallowed, so the window under the pointer still receives
        // its click.
        EXPECT_FALSE(rawInput.sendButton(event)) << "the press is only observed";
        EXPECT_TRUE(manager.isMenuVisible()) << "handled on a later turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(manager.isMenuVisible(), !c.closes);
    }

    manager.showMenu(MenuShowSource::standard);
    manager.noteWindowDragEnded();
    // 0.15 seconds is inside the cooldown of 0.2, so the press is ignored; 0.1 more makes 0.25 and
    // the same press closes the ring.
    clock.advance(0.15);
    pointer = outside;
    sendButton(x11::InputEventType::leftMouseDown);
    EXPECT_TRUE(manager.isMenuVisible()) << "within the cooldown";
    clock.advance(0.1);
    sendButton(x11::InputEventType::leftMouseDown);
    EXPECT_FALSE(manager.isMenuVisible());
}

TEST_F(WindowManagerTest, AShapedPanelLetsPressesOutsideItsDiscThrough)
{
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    manager.showMenu(MenuShowSource::standard);
    // The disc shape is used where no compositor can blend transparent corners, so the test holds
    // only without one.
    ASSERT_FALSE(panel().hasCompositor());
    const QRect frame = panel().geometry();
    // From the middle of a panel 500 wide this point is 247 across and 247 up, about 349 away and
    // beyond a radius of 250, although it lies inside the window's rectangle.
    pointer = frame.topLeft() + QPoint(3, 3);
    sendButton(x11::InputEventType::leftMouseDown);
    EXPECT_FALSE(manager.isMenuVisible()) << "the corner outside the disc belongs to the desktop";
}

TEST_F(WindowManagerTest, ResizingToFitKeepsTheCentreAndIgnoresTinyChanges)
{
    WindowManager& manager = makeWindowManager();
    // Builds rings that are handed straight to the manager's cache and never stored, so the test
    // controls the side to a fraction of a point.
    auto ringWithSpacing = [](std::int64_t index, double spacing) {
        Ring::Values values;
        values.id = QUuid::createUuid();
        values.index = index;
        values.maxCapacity = 8;
        values.isVisible = true;
        values.spacing = spacing;
        return Ring::create(values);
    };
    // Two rings at scale 1: 380 + 120 × the second ring's spacing.
    manager.setCachedVisibleRings({ringWithSpacing(1, 1.0), ringWithSpacing(2, 1.0)});
    manager.resizeToFitRings();
    EXPECT_FALSE(panel().isVisible()) << "hidden: nothing to resize";

    manager.showMenu(MenuShowSource::standard);
    const QPoint centre = panel().geometry().center();
    EXPECT_EQ(panel().width(), 500);
    // Gives 380 + 120 + 0.05 = 500.05. A change that small is dropped, so side() must still be
    // exactly 500.
    manager.setCachedVisibleRings({ringWithSpacing(1, 1.0), ringWithSpacing(2, 1.0 + 0.05 / 120.0)});
    manager.resizeToFitRings();
    EXPECT_DOUBLE_EQ(panel().side(), 500.0);
    manager.setCachedVisibleRings({ringWithSpacing(1, 1.0), ringWithSpacing(2, 2.0)});
    manager.resizeToFitRings();
    EXPECT_EQ(panel().width(), 620);
    // Comparable although QRect::center() rounds down: both sides are even, so the rounding is the
    // same for 500 and 620.
    EXPECT_EQ(panel().geometry().center(), centre);
}

TEST_F(WindowManagerTest, OpenSettingsBringsTheWindowForwardAndNeverMakesOne)
{
    // Stands in for the shell and counts how often it is asked to show its settings window.
    struct CountingOpening : SettingsWindowOpening {
        int shown = 0;
        void showSettingsWindow() override { ++shown; }
    } opening;
    WindowManager& manager = makeWindowManager();
    manager.setSettingsWindowOpening(&opening);
    // With no settings window about, this does nothing: only openSettingsWindow turns to the
    // shell.
    manager.openSettings();
    EXPECT_EQ(opening.shown, 0);
    manager.openSettingsWindow();
    EXPECT_EQ(opening.shown, 1);

    // With a settings window open, openSettings alone brings it forward; the shell is still asked
    // to show it, since only it knows whether that window is its own.
    QWidget settings;
    // The widget is not shown yet, so its being visible afterwards is the work of openSettings.
    settings.setWindowTitle(QStringLiteral("Quorbi Settings"));
    manager.openSettings();
    EXPECT_TRUE(settings.isVisible());
    manager.openSettingsWindow();
    EXPECT_EQ(opening.shown, 2);
    // The counter is a local that dies with this test body while the fixture's manager lives on,
    // so the pointer is taken back first.
    manager.setSettingsWindowOpening(nullptr);
}

TEST_F(WindowManagerTest, TheRingsKeysAndWheelDriveTheModelOnlyWhileShown)
{
    addRing(1, 8);
    for (int position = 0; position < 4; ++position)
        addShortcut(QStringLiteral("app%1").arg(position), 1, position);
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    RadialMenuViewModel& model = *manager.radialMenuViewModel();
    auto* content = qobject_cast<RadialMenuView*>(panel().content());
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->inputCapture()->isEnabled());

    manager.showMenu(MenuShowSource::standard);
    EXPECT_TRUE(content->inputCapture()->isEnabled());
    // A showing starts with the first position selected, which is why one Down leads to 1.
    EXPECT_EQ(model.activeIndex(), 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(content, &down);
    EXPECT_EQ(model.activeIndex(), 1);

    // Escape leaves edit mode first, then closes the ring.
    model.enterEditMode();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(content, &escape);
    EXPECT_FALSE(model.isEditMode());
    EXPECT_TRUE(manager.isMenuVisible());
    QApplication::sendEvent(content, &escape);
    EXPECT_FALSE(manager.isMenuVisible());
    EXPECT_FALSE(content->inputCapture()->isEnabled());

    // Return launches the selection.
    manager.showMenu(MenuShowSource::standard);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(content, &enter);
    // The launch is put on the scheduler rather than done in the key handler, so there is no call
    // to see before this runs.
    scheduler.runAll();
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_FALSE(manager.isMenuVisible()) << "launching closes the ring";
}

// The model never calls its window; the window keeps up by listening to what it announces.
TEST_F(WindowManagerTest, TheWindowFollowsWhatItsModelAnnounces)
{
    addRing(1, 8);
    addShortcut(QStringLiteral("app0"), 1, 0);
    // Enough for the filter to need four rings.
    QList<x11::RunningApplication> apps;
    for (int i = 0; i < 25; ++i)
        apps.append(FakeRunningApps::app(QStringLiteral("org.example.App%1").arg(i), QStringLiteral("App %1").arg(i)));
    // Set before the manager is made, so the list is there when the model first looks for it.
    runningApps.setApplications(apps);
    WindowManager& manager = makeWindowManager();
    RadialMenuViewModel& model = *manager.radialMenuViewModel();
    manager.showMenu(MenuShowSource::standard);
    ASSERT_EQ(panel().width(), 500);

    model.enterEditMode();
    EXPECT_TRUE(manager.isEditMode());
    model.exitEditMode();
    EXPECT_FALSE(manager.isEditMode());

    // Uses the same 1, 0 as the shortcut of app0 added above, so the key lands on an item that
    // exists.
    model.handleLaunchKeyDrop(DraggableKey(QStringLiteral("⌃1")), 1, 0);
    EXPECT_EQ(coordinator.refreshItemHotkeysCount, 1);

    // The filter's own rings size the panel at once; switching it off gives the menu's rings
    // back, and the panel fits them a moment later.
    model.toggleRunningAppsFilter();
    // The filter's rings were put into the cache themselves. Were it marked stale, the next
    // showing would read the menu's rings over them.
    EXPECT_FALSE(manager.ringsCacheNeedsRefresh());
    EXPECT_GT(panel().width(), 500);
    scheduler.runAll();
    model.toggleRunningAppsFilter();
    // The menu's rings are back, but the fit is still waiting on the scheduler, so the panel keeps
    // the filter's size until runAll.
    EXPECT_GT(panel().width(), 500);
    scheduler.runAll();
    EXPECT_EQ(panel().width(), 500);
}

TEST_F(WindowManagerTest, TheClickCompletingAChordNeverReachesTheRing)
{
    addRing(1, 8);
    addShortcut(QStringLiteral("app"), 1, 0);
    WindowManager& manager = makeWindowManager(nullptr, &rawInput);
    manager.setChordClickPattern([] { return triggers::MouseClickPattern::rightHoldMiddle; });
    // The ring's own filters are made after the chord filter: a new content and a showing.
    ASSERT_TRUE(manager.setupContentView());
    manager.showMenu(MenuShowSource::standard);
    pointer = panel().geometry().center();
    QWidget* content = panel().content();
    const QPointF local = content->mapFromGlobal(QPointF(*pointer));
    // In a press event the buttons held include the one just pressed: right is held and middle
    // completes the chord.
    QMouseEvent chord(QEvent::MouseButtonPress, local, QPointF(*pointer), Qt::MiddleButton,
                      Qt::RightButton | Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(content, &chord);
    // Launches are delayed, so an empty list would prove nothing before the scheduler has run.
    scheduler.runAll();
    EXPECT_TRUE(launcher.calls.isEmpty()) << "the chord's middle press launched the selection";
    EXPECT_TRUE(manager.isMenuVisible());
    // In a release event the released button is no longer among those held, which leaves the right
    // one.
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(*pointer), Qt::MiddleButton, Qt::RightButton,
                        Qt::NoModifier);
    QApplication::sendEvent(content, &release);

    // A plain middle click still launches.
    QMouseEvent click(QEvent::MouseButtonPress, local, QPointF(*pointer), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    QApplication::sendEvent(content, &click);
    scheduler.runAll();
    EXPECT_EQ(launcher.calls.size(), 1);
}

} // namespace
