/*
 * Shows the ring on a real X server and judges it by what the server reports: focus, stacking
 * order, geometry, window properties and screen pixels, not only by the program's own state. The
 * fixture opens one xcb connection, prepares settings and a ring of shortcuts, and leaves it to
 * each test to start openbox, a compositor or an xterm before the window manager object is made.
 * Input goes through xdotool, so presses and drags take the path of real events. X answers in its
 * own time, so most checks first settle the display or poll until the expected state appears.
 * TearDown puts shared server state back, because the display outlives a test.
 */
#include "WindowManagerFixture.h"
#include "X11TestDesktop.h"

#include "QtPrinters.h"

#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingBackdrop.h"
#include "radial/RingPanel.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace quorbi;

namespace {

// A program the test starts on the test display and stops again, by its own process.
class Child {
public:
    // Blocks until the program has started or ten seconds have passed. The result is dropped: a
    // program that cannot start shows up later, when the test waits in vain for its window or its
    // announcement.
    Child(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments)
    {
        m_process.setProcessEnvironment(environment);
        // Both outputs are discarded, so nothing a long-running child prints piles up in
        // QProcess's buffers or mixes with the test log.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        m_process.waitForStarted(10000);
    }
    // Asks the program to quit and kills it only if it is still there after five seconds. Waiting
    // for the end matters, because the next test uses the same display and would otherwise meet
    // this one's windows.
    ~Child()
    {
        // Also covers a program that never started, for which there is nothing to terminate.
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

// The members hand raw pointers to each other, so their order of declaration counts: rawInput is
// built on connection and is declared after it, and is therefore destroyed before it.
class RingWindowX11Test : public ::testing::Test, public WindowManagerFixture {
protected:
    void SetUp() override
    {
        const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        connection = x11::XConnection::open(display);
        // The desktop helper borrows the connection that the fixture owns. It is assigned before
        // the assertion below, so it already knows the display name if that assertion ends SetUp
        // early.
        testDisplay = X11TestDesktop(display, connection.get(), std::chrono::milliseconds(10000));
        ASSERT_TRUE(connection) << "cannot open " << display.constData();
        rawInput = std::make_unique<x11::RawInput>(connection.get());
        pointer.reset();
        changeSettings([](AppSettings& settings) {
            // Scale and tightness of 1.0, with the single ring of eight added below, give the
            // panel the side of 500 pixels that the position test expects. Other values here would
            // break its arithmetic.
            settings.setRadialMenuScale(1.0);
            settings.setRadialMenuTightness(1.0);
            settings.setLaunchPosition(QStringLiteral("middle"));
        });
        addRing(1, 8);
        // Fills positions 0, 2, 4 and 6 and leaves the odd ones empty, so the ring has both used
        // and free slots.
        for (int position = 0; position < 8; position += 2)
            addShortcut(QStringLiteral("app%1").arg(position), 1, position);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp returned early. The helper is then still
        // default-constructed and has no display to send anything to.
        if (testDisplay.display().isEmpty())
            return;
        // A test that fails between mousedown and mouseup leaves the button held on the server,
        // and the next test would start in the middle of a drag.
        testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        // The window manager is stopped first and its root properties are removed after that, so
        // it is no longer there to set them again.
        if (openbox) {
            openbox.reset();
            forgetWindowManager();
        }
    }

    // SetUp does not call this: a test first starts openbox or a compositor, or changes settings,
    // so that the manager meets that environment from its beginning. It borrows the connection and
    // the raw input from the fixture.
    WindowManager& makeManager() { return makeWindowManager(connection.get(), rawInput.get()); }
    // Dereferences the menu window without a check, so a test calls it only after makeManager and
    // a first showMenu.
    RingPanel& panel() { return *windowManager().menuWindow(); }
    // Qt creates the native window on winId() if there is none yet. X ids have 32 bits, hence the
    // narrowing cast.
    xcb_window_t panelId() { return static_cast<xcb_window_t>(panel().winId()); }

    // Reads the first 32-bit value of a root window property. An empty result means the property
    // is not there, which keeps it apart from a property whose value is 0.
    std::optional<std::uint32_t> rootWindowProperty(const char* name)
    {
        xcb_connection_t* c = connection->connection();
        // The 1 asks for the atom only if some client has already created it. For an unknown name
        // the reply holds atom 0, the property request below then fails, and the result is empty
        // as for a missing property.
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr);
        if (!atom)
            return std::nullopt;
        const xcb_atom_t property = atom->atom;
        std::free(atom);
        // Leaves the property in place (delete is 0) and reads one unit of four bytes from offset
        // 0, whatever its type.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, connection->root(), property, XCB_ATOM_ANY, 0, 1), nullptr);
        std::optional<std::uint32_t> value;
        // The length is in bytes and is 0 for a property that does not exist, so the value is read
        // only when all four bytes are there.
        if (reply && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // xcb replies are allocated with malloc and belong to the caller. The value was copied out
        // above, and free accepts the null of a failed request.
        std::free(reply);
        return value;
    }

    // Asks the server on each call, so it can be polled. A failed request reads as no focus. The
    // answer need not be a window: X also uses the special value 1 for focus that follows the
    // pointer.
    xcb_window_t inputFocus()
    {
        xcb_connection_t* c = connection->connection();
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return focus;
    }

    // The first window whose WM_CLASS names `name` (instance or class), as xdotool finds it.
    xcb_window_t windowOfClass(const QString& name)
    {
        // xdotool fails while no such window exists yet, which is no fault here.
        QProcess search;
        search.setProcessEnvironment(testDisplay.environment());
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"), name});
        search.waitForFinished(20000);
        const QString found = QString::fromLocal8Bit(search.readAllStandardOutput());
        // xdotool prints one decimal id per line, so "4194317\n" gives 4194317. With no output the
        // list is empty, value(0) is an empty string and toUInt makes it 0, which equals
        // XCB_WINDOW_NONE.
        return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toUInt();
    }

    // Viewable is stricter than mapped: the ancestors must be mapped too, so a client inside a
    // hidden frame does not count. An id that no longer exists makes the request fail and yields
    // false, so callers may poll with it.
    bool isViewable(xcb_window_t window)
    {
        xcb_connection_t* c = connection->connection();
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // The child of the root that holds `window`: the window itself, or a window manager's frame.
    xcb_window_t topLevelOf(xcb_window_t window)
    {
        xcb_connection_t* c = connection->connection();
        for (;;) {
            // Climbs one parent per round trip. With a frame the path is panel, frame, root, and
            // the frame is returned; without one the panel itself is. A failed query ends the
            // climb at the last window reached.
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
            const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
            std::free(tree);
            if (parent == XCB_WINDOW_NONE || parent == connection->root())
                return window;
            window = parent;
        }
    }

    // The viewable child of the root that is stacked highest.
    xcb_window_t topmostWindow()
    {
        xcb_connection_t* c = connection->connection();
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, connection->root()), nullptr);
        xcb_window_t top = XCB_WINDOW_NONE;
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            // The server lists children from the bottom of the stack to the top, so the search
            // runs backwards and stops at the first viewable one. Unmapped windows may be stacked
            // higher and are passed over.
            for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0 && top == XCB_WINDOW_NONE; --i) {
                if (isViewable(children[i]))
                    top = children[i];
            }
        }
        // The children array lies inside the reply, so it is freed only after the loop.
        std::free(tree);
        return top;
    }

    // openbox with a configuration of our own: no key or mouse bindings (its stock one takes
    // Alt+Space), and margins, so the available area differs from the screen.
    void startOpenbox()
    {
        const QString config = configDir.filePath(QStringLiteral("rc.xml"));
        QFile rcFile(config);
        EXPECT_TRUE(rcFile.open(QIODevice::WriteOnly));
        // The tests rely on two of these settings: focusNew gives a newly mapped xterm the
        // keyboard, and the margins of 30 and 40 reappear in the expected available area.
        rcFile.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <margins><top>30</top><bottom>40</bottom><left>0</left><right>0</right></margins>
  <desktops><number>2</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
)");
        // Closing flushes the buffered text to disk; openbox started earlier could read an
        // incomplete file.
        rcFile.close();
        // A window manager that went leaves its announcements on the root window: the new one's
        // are waited for, and they are gone again once it stops.
        forgetWindowManager();
        openbox = std::make_unique<Child>(
            testDisplay.environment(), QStringLiteral("openbox"),
            QStringList{QStringLiteral("--config-file"), config, QStringLiteral("--sm-disable")});
        EXPECT_TRUE(testDisplay.pumpUntil([&] { return rootWindowProperty("_NET_SUPPORTING_WM_CHECK").has_value(); }))
            << "openbox did not start";
        // The first number of this property is the left edge of the work area, 0 with the margins
        // above. Its presence is therefore tested and not its value.
        EXPECT_TRUE(testDisplay.pumpUntil([&] { return rootWindowProperty("_NET_WORKAREA").has_value(); }));
    }

    // Removes the properties by which clients recognise a window manager and its work area. Called
    // before a start, it makes the waits for them meaningful; called after a stop, it keeps the
    // next test from seeing a manager that is gone.
    void forgetWindowManager()
    {
        for (const char* property : {"_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA", "_NET_ACTIVE_WINDOW"})
            testDisplay.run(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("-remove"), QLatin1String(property)});
        testDisplay.settle();
    }

    // The geometry xwininfo reports for the panel: absolute x, y, width and height.
    QRect xwininfoGeometry()
    {
        // xwininfo gives positions relative to the root even when a frame holds the panel, so the
        // result can be compared with screen points and used to aim xdotool.
        const QString out =
            testDisplay.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(panelId())});
        // Takes the number after a label, which may be negative. Without a match the capture is
        // empty and toInt returns 0, so a failed call gives an empty rectangle that fails the
        // comparisons.
        auto field = [&](const char* label) {
            const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label)));
            return pattern.match(out).captured(1).toInt();
        };
        return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    }

    // Trimmed of its line end, the output can be compared with the whole line xprop prints, type
    // included.
    QString xprop(const QString& property)
    {
        return testDisplay.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(panelId()), property})
            .trimmed();
    }

    // Writes the whole screen to the artifacts folder for a person to look at. Only the saving is
    // checked, never the picture's content.
    void saveScreenshot(const QString& name)
    {
        const QString folder = QStringLiteral(QUORBI_TEST_ARTIFACTS_DIR);
        QDir().mkpath(folder);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name));
    }

    std::unique_ptr<x11::XConnection> connection;
    std::unique_ptr<x11::RawInput> rawInput;
    X11TestDesktop testDisplay;
    QTemporaryDir configDir;
    // Declared after configDir and so destroyed before it: the configuration file exists for as
    // long as openbox runs.
    std::unique_ptr<Child> openbox;
};

TEST_F(RingWindowX11Test, UnderAWindowManagerThePanelIsAboveEveryWindowAndHasTheKeyboard)
{
    startOpenbox();
    Child xterm(testDisplay.environment(), QStringLiteral("xterm"),
                {QStringLiteral("-geometry"), QStringLiteral("40x10+100+100")});
    xcb_window_t xtermWindow = XCB_WINDOW_NONE;
    // The xterm must hold the keyboard first; otherwise the later check would not show that the
    // ring takes it from another program.
    ASSERT_TRUE(testDisplay.pumpUntil([&] {
        xtermWindow = windowOfClass(QStringLiteral("xterm"));
        return xtermWindow != XCB_WINDOW_NONE && inputFocus() == xtermWindow;
    })) << "openbox focuses the new xterm";
    makeManager();
    testDisplay.settle();
    // X ignores a focus request whose time is older than the last focus change, so the showing is
    // given a time from pressTime.
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();

    EXPECT_TRUE(testDisplay.pumpUntil([&] { return inputFocus() == panelId(); })) << "the panel has the keyboard";
    EXPECT_TRUE(isViewable(panelId()));
    // topmostWindow returns a child of the root, which under openbox can be a frame. The panel's
    // id is therefore raised to its own top level before the two are compared.
    EXPECT_EQ(topmostWindow(), topLevelOf(panelId())) << "the panel is above the xterm";
    EXPECT_EQ(xprop(QStringLiteral("WM_WINDOW_ROLE")), "WM_WINDOW_ROLE(STRING) = \"ring\"");
    EXPECT_EQ(xprop(QStringLiteral("WM_CLASS")), "WM_CLASS(STRING) = \"radial_window_x11_tests\", \"quorbi\"");

    // A window the window manager maps while the ring shows does not cover it.
    Child second(testDisplay.environment(), QStringLiteral("xterm"),
                 {QStringLiteral("-name"), QStringLiteral("second"), QStringLiteral("-geometry"),
                  QStringLiteral("40x10+300+300")});
    // Waits until the window is viewable and not merely found. A window exists before it is
    // mapped, and until then the stacking check below would pass without proving anything.
    ASSERT_TRUE(testDisplay.pumpUntil([&] {
        const xcb_window_t window = windowOfClass(QStringLiteral("second"));
        return window != XCB_WINDOW_NONE && isViewable(window);
    })) << "the second xterm did not map";
    testDisplay.settle();
    EXPECT_EQ(topmostWindow(), topLevelOf(panelId())) << "the panel is above the xterm mapped after it";

    // Hidden, it leaves the keyboard to a window of the desktop's; shown again, it has it again.
    windowManager().hideMenu();
    testDisplay.settle();
    // Focus on the root or on nothing is excluded as well, so merely giving up the keyboard is not
    // enough: some other window has to receive it.
    EXPECT_TRUE(testDisplay.pumpUntil([&] {
        const xcb_window_t focus = inputFocus();
        return focus != panelId() && focus != connection->root() && focus != XCB_WINDOW_NONE;
    })) << "the keyboard went back to the desktop's windows";
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    EXPECT_TRUE(testDisplay.pumpUntil([&] { return inputFocus() == panelId(); }));
    EXPECT_EQ(topmostWindow(), topLevelOf(panelId()));
}

// No window manager gives the keyboard back to a window it does not manage: the panel takes it
// back from a menu of ours, but leaves it with a window a menu entry opens.
TEST_F(RingWindowX11Test, UnderAWindowManagerThePanelTakesTheKeyboardBackFromOurMenus)
{
    startOpenbox();
    makeManager();
    testDisplay.settle();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return inputFocus() == panelId(); })) << "the panel has the keyboard";
    const QPoint centre = panel().geometry().center();
    QMenu menu;
    menu.addAction(QStringLiteral("Entry"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    // A square of 200 pixels around the panel's centre, so the window overlaps the ring it
    // competes with for the keyboard.
    other.setGeometry(centre.x() - 100, centre.y() - 100, 200, 200);
    // Evaluated on each use and not stored up front, because winId() would create the native
    // window before the test shows it.
    auto otherId = [&] { return static_cast<xcb_window_t>(other.winId()); };

    // popup() returns at once, unlike exec(), which would hold the test in the menu's own event
    // loop.
    menu.popup(centre);
    // The menu has to be mapped before it is hidden; otherwise its closing would take nothing from
    // the panel and the wait below would pass by itself.
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return isViewable(static_cast<xcb_window_t>(menu.winId())); }));
    testDisplay.settle();
    menu.hide();
    EXPECT_TRUE(testDisplay.pumpUntil([&] { return inputFocus() == panelId(); })) << "after the menu closed";

    // An entry that opens a window of ours: that window keeps the keyboard.
    menu.popup(centre);
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return isViewable(static_cast<xcb_window_t>(menu.winId())); }));
    testDisplay.settle();
    menu.hide();
    other.show();
    // Follows the course of a chosen entry: the menu goes, the window shows, and the panel is told
    // about it. Without this call the test would only repeat the first part, where the panel
    // reclaims the keyboard.
    panel().activateOther(&other);
    EXPECT_TRUE(testDisplay.pumpUntil([&] { return inputFocus() == otherId(); })) << "the window the entry opened";
    testDisplay.settle();
    // Looks a second time after settling, since a panel that takes the keyboard back late would
    // pass the wait above.
    EXPECT_EQ(inputFocus(), otherId());
}

// openbox is not started here, so no window manager can hand the panel the focus.
TEST_F(RingWindowX11Test, WithoutAWindowManagerThePanelTakesTheFocusItself)
{
    makeManager();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    EXPECT_TRUE(testDisplay.pumpUntil([&] { return inputFocus() == panelId(); }));
    // A showing from the tray carries the server's current time.
    windowManager().hideMenu();
    testDisplay.settle();
    windowManager().showMenu(MenuShowSource::menuBar);
    EXPECT_TRUE(testDisplay.pumpUntil([&] { return inputFocus() == panelId(); }));
}

TEST_F(RingWindowX11Test, ThePanelGoesWhereTheLaunchPositionSaysWithinTheAvailableArea)
{
    startOpenbox();
    makeManager();
    testDisplay.settle();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available.top(), 30) << "the window manager's margins make the available area";
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. The 40
    // is openbox's bottom margin.
    ASSERT_EQ(available.bottom() + 1, QGuiApplication::primaryScreen()->geometry().height() - 40);
    const int side = 500;
    // Centres the panel in the available area and not on the screen. On a screen 800 high that
    // area starts at 30 and is 730 high, so midY is 30 + 365 - 250 = 145, where the screen's own
    // middle would give 150.
    const int midX = available.x() + available.width() / 2 - side / 2;
    const int midY = available.y() + available.height() / 2 - side / 2;
    struct Case {
        const char* launchPosition;
        MenuShowSource source;
        QPoint topLeft;
    };
    testDisplay.xdotool({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("380")});
    // At an edge the panel keeps 20 pixels of distance; with 800 rows "bottom" gives 760 - 20 -
    // 500 = 240. "atMouse" centres on the pointer for a mouse chord, at (350, 130) here, but a
    // showing from the menu bar falls back to the middle.
    const std::vector<Case> cases = {
        {"middle", MenuShowSource::standard, {midX, midY}},
        {"top", MenuShowSource::standard, {midX, available.y() + 20}},
        {"bottom", MenuShowSource::standard, {midX, available.bottom() + 1 - 20 - side}},
        {"left", MenuShowSource::standard, {available.x() + 20, midY}},
        {"right", MenuShowSource::standard, {available.right() + 1 - 20 - side, midY}},
        {"atMouse", MenuShowSource::mouseChord, {600 - side / 2, 380 - side / 2}},
        {"atMouse", MenuShowSource::menuBar, {midX, midY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launchPosition);
        changeSettings(
            [&](AppSettings& settings) { settings.setLaunchPosition(QString::fromLatin1(c.launchPosition)); });
        // Called between the changed setting and the showing, so that a case does not build on
        // what the previous one left cached.
        windowManager().invalidateCaches();
        windowManager().showMenu(c.source, testDisplay.pressTime(*rawInput));
        testDisplay.settle();
        // The window manager places the mapped window on its own time.
        const QRect expected(c.topLeft, QSize(side, side));
        // The result is dropped on purpose: on a timeout the comparison below fails and prints
        // both rectangles.
        testDisplay.pumpUntil([&] { return xwininfoGeometry() == expected; });
        EXPECT_EQ(xwininfoGeometry(), expected);
        windowManager().hideMenu();
        testDisplay.settle();
    }
}

TEST_F(RingWindowX11Test, APressDragMovesThePanelFromTheThresholdOn)
{
    makeManager();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    const QRect start = xwininfoGeometry();
    const QPoint centre = start.center();
    struct Case {
        const char* name;
        int travel;
        bool moves;
    };
    // The two cases stand on either side of the limit, which is itself included: 29 pixels is
    // still a click, 30 is a drag.
    for (const Case& c : {Case{"29 pixels", 29, false}, Case{"30 pixels", 30, true}}) {
        SCOPED_TRACE(c.name);
        // Read anew in each pass, so a case is measured from where the panel stands at that
        // moment.
        const QRect before = xwininfoGeometry();
        testDisplay.xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
        testDisplay.settle();
        testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        testDisplay.settle();
        testDisplay.xdotool(
            {QStringLiteral("mousemove"), QString::number(centre.x() + c.travel), QString::number(centre.y())});
        testDisplay.settle();
        // Checked while the button is still down, since the drag state has to be gone after the
        // release.
        EXPECT_EQ(windowManager().isDraggingWindow(), c.moves);
        testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        testDisplay.settle();
        EXPECT_FALSE(windowManager().isDraggingWindow());
        // The panel follows by the whole travel and not by the part beyond the threshold: 30
        // pixels move it by 30, not by 0.
        EXPECT_EQ(xwininfoGeometry().topLeft(), before.topLeft() + QPoint(c.moves ? c.travel : 0, 0));
        EXPECT_TRUE(windowManager().isMenuVisible());
    }
}

TEST_F(RingWindowX11Test, AClickInAnotherProgramClosesTheRingOneInOurWindowsOrTheCooldownDoesNot)
{
    Child xterm(testDisplay.environment(), QStringLiteral("xterm"),
                {QStringLiteral("-geometry"), QStringLiteral("40x10+1000+20")});
    makeManager();
    QWidget settings;
    settings.setObjectName(QStringLiteral("settings"));
    settings.setGeometry(20, 600, 300, 150);
    settings.show();
    ASSERT_TRUE(testDisplay.pumpUntil([&] {
        const QString tree =
            testDisplay.run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        return tree.contains(QStringLiteral("\"xterm\""));
    })) << "xterm did not map";
    testDisplay.settle();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();

    // Moves and clicks in one xdotool call, then settles, so the ring has handled the click before
    // its visibility is checked.
    auto clickAt = [&](int x, int y) {
        testDisplay.xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                             QStringLiteral("click"), QStringLiteral("1")});
        testDisplay.settle();
    };
    // The settings window spans x from 20 to 319 and y from 600 to 749, so this point lies inside
    // it.
    clickAt(100, 650);
    EXPECT_TRUE(windowManager().isMenuVisible()) << "a click in our settings window";

    // A window drag starts the cooldown: a click outside right after it is ignored.
    const QPoint centre = panel().geometry().center();
    // Drags the ring by 40 pixels, above the threshold of 30, in separate settled steps so that
    // press, motion and release are each handled.
    testDisplay.xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    testDisplay.settle();
    testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    testDisplay.settle();
    testDisplay.xdotool({QStringLiteral("mousemove"), QString::number(centre.x() + 40), QString::number(centre.y())});
    testDisplay.settle();
    testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    testDisplay.settle();
    clickAt(1100, 60);
    EXPECT_TRUE(windowManager().isMenuVisible()) << "within the cooldown";

    // The cooldown runs on the test's clock, which is moved by hand, so the time spent in xdotool
    // does not use it up. A quarter of a second is enough to end it.
    clock.advance(0.25);
    clickAt(1100, 60);
    EXPECT_FALSE(windowManager().isMenuVisible()) << "a click in the xterm closes the ring";
}

TEST_F(RingWindowX11Test, WithACompositorThePanelIsTranslucent)
{
    Child compositor(testDisplay.environment(), QStringLiteral("xcompmgr"), {});
    // Must hold before the panel exists: X fixes a window's depth when it is created, so a
    // compositor that came later could not make the same window translucent.
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return testDisplay.compositorRuns(); }))
        << "xcompmgr did not take the compositor selection";
    makeManager();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    EXPECT_TRUE(panel().hasCompositor());
    EXPECT_TRUE(panel().testAttribute(Qt::WA_TranslucentBackground));
    // With an alpha channel the corners are simply transparent, so no shape has to be cut out.
    EXPECT_TRUE(panel().mask().isEmpty());
    // Depth 32 is the server's view of the same fact: 24 bits of colour and 8 of alpha.
    const QString info =
        testDisplay.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(panelId())});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Depth:\\s+32")))) << info.toStdString();
}

TEST_F(RingWindowX11Test, WithoutACompositorTheDiscShowsTheGrabAndTheCornersShowTheDesktop)
{
    // A plain root colour makes the expected pixel known at each point of the desktop.
    testDisplay.run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#3366cc")});
    testDisplay.settle();
    const QColor desktop(0x33, 0x66, 0xcc);
    makeManager();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    ASSERT_FALSE(panel().hasCompositor());
    // Painting reaches the server on the event loop's own time.
    const QRect frame = xwininfoGeometry();
    // Inside the square window but outside the disc: in a panel of 500 the point is about 348 from
    // the centre, and the radius is 250.
    const QPoint corner = frame.topLeft() + QPoint(4, 4);
    // Thirty pixels above the disc's lower edge, which is 220 below the centre for a panel of 500.
    const QPoint inDisc = frame.center() + QPoint(0, frame.height() / 2 - 30);
    // Between the background circle and the slots the canvas paints nothing: the grab shows.
    const QColor expected = desktop;
    // Each channel may differ by 3, which absorbs small rounding when the grab is drawn. The
    // corner below has to match exactly, because the panel draws nothing there.
    const bool painted = testDisplay.pumpUntil([&] {
        const QColor pixel = testDisplay.screenPixel(inDisc);
        return std::abs(pixel.red() - expected.red()) <= 3 && std::abs(pixel.green() - expected.green()) <= 3
            && std::abs(pixel.blue() - expected.blue()) <= 3;
    });
    const QColor seen = testDisplay.screenPixel(inDisc);
    EXPECT_TRUE(painted) << "inside the disc: " << seen.name().toStdString() << ", expected about "
                         << expected.name().toStdString();
    EXPECT_NE(seen, QColor(Qt::black));
    EXPECT_EQ(testDisplay.screenPixel(corner), desktop) << "outside the disc the desktop shows";
    EXPECT_FALSE(panel().backdrop()->image().isNull());
    // The blurred copy is made after the map, on a later turn.
    EXPECT_TRUE(panel().backdrop()->blurred().isNull());
    // Runs the deferred work that makes the blur, so the test decides when it happens.
    scheduler.runAll();
    EXPECT_FALSE(panel().backdrop()->blurred().isNull());
    saveScreenshot(QStringLiteral("ring-without-compositor.png"));

    // Hidden, the ring keeps no picture of the screen: the next showing grabs a fresh one.
    windowManager().hideMenu();
    testDisplay.settle();
    EXPECT_TRUE(panel().backdrop()->image().isNull());
    EXPECT_TRUE(panel().backdrop()->blurred().isNull());
    // Nor a panel-sized drawing surface, and the next showing paints the whole panel again.
    ASSERT_NE(panel().backingStore(), nullptr);
    EXPECT_NE(panel().backingStore()->size(), panel().size());
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    // The sample point was computed from the first showing's frame and is only valid if the panel
    // returns to the same place.
    ASSERT_EQ(xwininfoGeometry(), frame);
    const bool paintedAgain = testDisplay.pumpUntil([&] {
        const QColor pixel = testDisplay.screenPixel(inDisc);
        return std::abs(pixel.red() - expected.red()) <= 3 && std::abs(pixel.green() - expected.green()) <= 3
            && std::abs(pixel.blue() - expected.blue()) <= 3;
    });
    EXPECT_TRUE(paintedAgain) << "inside the disc after showing again: "
                              << testDisplay.screenPixel(inDisc).name().toStdString();
    EXPECT_EQ(panel().backingStore()->size(), panel().size());
}

TEST_F(RingWindowX11Test, AWindowOfOursOpeningMovingOrClosingUnderTheRingIsWhatTheRingShowsOfIt)
{
    // A window manager keeps the ring above the window, as on a desktop.
    startOpenbox();
    testDisplay.run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#3366cc")});
    const QColor desktop(0x33, 0x66, 0xcc);
    const QColor window(0xd0, 0x30, 0x30);
    makeManager();
    testDisplay.settle();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    // Makes the first blur before the window opens, so the blur checked later has to be a renewed
    // one.
    scheduler.runAll();
    ASSERT_FALSE(panel().hasCompositor());
    // The window manager places the mapped window on its own time.
    ASSERT_TRUE(testDisplay.pumpUntil([&] { return xwininfoGeometry() == panel().geometry(); }));
    // Qt and the server agree on the position from here on, which the checks need because they mix
    // screen points with the backdrop's own rectangle.
    const QRect frame = xwininfoGeometry();
    // Between the background circle and the slots the canvas paints nothing: the picture shows.
    const QPoint inDisc = frame.center() + QPoint(0, frame.height() / 2 - 30);
    auto near = [](const QColor& seen, const QColor& expected) {
        return std::abs(seen.red() - expected.red()) <= 3 && std::abs(seen.green() - expected.green()) <= 3
            && std::abs(seen.blue() - expected.blue()) <= 3;
    };
    auto showsOnScreen = [&](const QColor& expected) {
        return testDisplay.pumpUntil([&] { return near(testDisplay.screenPixel(inDisc), expected); });
    };
    // Turns a screen point into a point of the stored picture: with the backdrop at (390, 145),
    // the screen point (640, 615) is read at (250, 470).
    auto pictureAt = [&](QPoint screenPoint) {
        return panel().backdrop()->image().pixelColor(screenPoint - panel().backdrop()->rect().topLeft());
    };
    ASSERT_TRUE(showsOnScreen(desktop));

    QWidget settings;
    settings.setObjectName(QStringLiteral("settings"));
    QPalette palette = settings.palette();
    palette.setColor(QPalette::Window, window);
    settings.setPalette(palette);
    // The background is filled with the palette's colour alone, so any sampled pixel of the window
    // has one known value.
    settings.setAutoFillBackground(true);
    // The sample point lies 150 from the left edge and 100 from the top, well inside the window.
    settings.setGeometry(inDisc.x() - 150, inDisc.y() - 100, 300, 140);
    settings.show();
    // openbox keeps the ring on top, so this pixel belongs to the ring. It can turn red only if
    // the ring renews its picture.
    EXPECT_TRUE(showsOnScreen(window)) << "the ring shows " << testDisplay.screenPixel(inDisc).name().toStdString()
                                       << " over the window that opened under it";
    EXPECT_TRUE(near(pictureAt(inDisc), window));
    // The discs are drawn over a blur of what now lies under them.
    ASSERT_FALSE(panel().backdrop()->blurred().isNull());
    const QImage& blurred = panel().backdrop()->blurred();
    // The blurred image may have a resolution of its own, so the point is scaled: with a ratio of
    // 0.5, (250, 470) becomes (125, 235).
    const QPointF inBlur = QPointF(inDisc - panel().backdrop()->rect().topLeft()) * blurred.devicePixelRatio();
    // A blur mixes in the surroundings, so no exact colour is expected. The desktop's red is 51
    // and the window's 208; above 150 the window clearly outweighs the desktop.
    EXPECT_GT(blurred.pixelColor(inBlur.toPoint()).red(), 150);
    EXPECT_TRUE(windowManager().isMenuVisible());

    // It paints anew where it stands (another page, a tile picked): the ring shows it as it is now.
    const QColor repainted(0x30, 0xa0, 0x40);
    palette.setColor(QPalette::Window, repainted);
    settings.setPalette(palette);
    // Nothing was moved, shown or hidden, so the repaint alone has to reach the ring.
    EXPECT_TRUE(showsOnScreen(repainted)) << "the ring shows " << testDisplay.screenPixel(inDisc).name().toStdString()
                                          << " over the window that painted anew under it";
    // Back to red, because the checks after the move expect that colour.
    palette.setColor(QPalette::Window, window);
    settings.setPalette(palette);
    EXPECT_TRUE(showsOnScreen(window));

    // Moved away, and then closed, it leaves the desktop showing again.
    settings.move(frame.right() + 20, 40);
    EXPECT_TRUE(showsOnScreen(desktop));
    settings.move(inDisc.x() - 150, inDisc.y() - 100);
    EXPECT_TRUE(showsOnScreen(window));
    settings.hide();
    EXPECT_TRUE(showsOnScreen(desktop));
    // The stored picture is checked along with the screen, so that no trace of the closed window
    // stays in it.
    EXPECT_TRUE(near(pictureAt(inDisc), desktop));
}

TEST_F(RingWindowX11Test, WithoutACompositorADraggedPanelShowsTheDiscsTintWhereItHasNoPicture)
{
    testDisplay.run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#3366cc")});
    changeSettings([](AppSettings& settings) { settings.setBackgroundCircleColor(QStringLiteral("#20c060")); });
    const QColor tint(0x20, 0xc0, 0x60);
    makeManager();
    windowManager().showMenu(MenuShowSource::standard, testDisplay.pressTime(*rawInput));
    testDisplay.settle();
    scheduler.runAll();
    ASSERT_FALSE(panel().hasCompositor());
    const QRect start = xwininfoGeometry();
    // Well above the drag threshold of 30, and far enough to push part of the disc beyond the old
    // picture.
    const int travel = 100;
    // Pressed where the canvas paints nothing, between the background circle and the disc's edge.
    const QPoint press = start.center() + QPoint(0, start.height() / 2 - 30);
    testDisplay.xdotool({QStringLiteral("mousemove"), QString::number(press.x()), QString::number(press.y())});
    testDisplay.settle();
    testDisplay.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    testDisplay.settle();
    testDisplay.xdotool({QStringLiteral("mousemove"), QString::number(press.x() + travel), QString::number(press.y())});
    testDisplay.settle();
    testDisplay.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    testDisplay.settle();
    const QRect moved = xwininfoGeometry();
    // The point examined next only means something if the panel moved by exactly this travel.
    ASSERT_EQ(moved.topLeft(), start.topLeft() + QPoint(travel, 0));
    ASSERT_TRUE(windowManager().isMenuVisible());

    // The right edge of the disc now lies where the picture taken at the showing does not reach.
    const QPoint uncovered = moved.center() + QPoint(moved.width() / 2 - 12, 0);
    // For a panel of 500 the point is 100 + 249 + 238 = 587 from the old left edge, while the old
    // panel ended at 499. It is also 12 pixels inside the disc's right edge.
    ASSERT_GT(uncovered.x(), start.right());
    const bool tinted = testDisplay.pumpUntil([&] {
        const QColor pixel = testDisplay.screenPixel(uncovered);
        return std::abs(pixel.red() - tint.red()) <= 3 && std::abs(pixel.green() - tint.green()) <= 3
            && std::abs(pixel.blue() - tint.blue()) <= 3;
    });
    EXPECT_TRUE(tinted) << "the panel shows " << testDisplay.screenPixel(uncovered).name().toStdString()
                        << " where it has no picture";
}

TEST_F(RingWindowX11Test, ThePanelIsSizedForEveryRing)
{
    // The default scale and tightness, three rings, some slots filled, the selection moved on.
    changeSettings([](AppSettings& settings) {
        // Replaces the values of 1.0 from SetUp before the manager is made, so the first layout
        // already uses them.
        settings.setRadialMenuScale(1.6);
        settings.setRadialMenuTightness(0.8);
    });
    addRing(2, 12);
    addRing(3, 16);
    // Positions 0, 3, 6 and 9 of the second ring; the others stay empty.
    for (int position = 0; position < 12; position += 3)
        addShortcut(QStringLiteral("second%1").arg(position), 2, position);
    addShortcut(QStringLiteral("third"), 3, 5);
    testDisplay.run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#557755")});
    makeManager();
    windowManager().showMenu(MenuShowSource::menuBar, testDisplay.pressTime(*rawInput));
    windowManager().radialMenuViewModel()->navigateWithArrowKey(ArrowKeyDirection::clockwise);
    // Finishes the work that the showing and the step of the selection left on the scheduler, so
    // the size and the screenshot show the final state.
    scheduler.runAll();
    testDisplay.settle();
    // A fixed result for rings of 8, 12 and 16 places at this scale and tightness. A change to the
    // layout's measures changes it too.
    EXPECT_EQ(xwininfoGeometry().size(), QSize(916, 916));
    saveScreenshot(QStringLiteral("three-rings.png"));
}

} // namespace
