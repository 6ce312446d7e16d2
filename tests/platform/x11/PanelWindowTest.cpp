// The ring panel's window hints and activation on a real X server, with openbox (our own
// configuration, no key bindings) as the EWMH window manager and without any, read back with
// xprop; and compositor detection with xcompmgr.
#include "platform/x11/PanelWindowSetup.h"
#include "platform/x11/WindowActivation.h"

#include "DesktopSession.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Creates bare X windows, puts them through PanelWindowSetup and WindowActivation, and reads the
// outcome back from the server through properties, xprop and the input focus. Tests that need a
// window manager start it themselves; the others run on the bare server, where activation has to
// set the focus directly. createWindow leaves a window unmapped, so prepareUnmapped can act before
// map, while applyToMapped is for windows already managed. Requests take effect asynchronously, so
// the tests sync or poll with pumpUntil before they look.
class PanelWindowOnXvfb : public DesktopSession {
protected:
    void TearDown() override
    {
        for (const xcb_window_t window : ownWindows)
            xcb_destroy_window(connection->connection(), window);
        // There is no connection if the set-up did not get that far; ownWindows is empty then, and
        // the loop above does not touch it. The flush sends the destroy requests before the base
        // class stops the window manager.
        if (connection)
            connection->flush();
        DesktopSession::TearDown();
    }

    // A top-level window of our own, not mapped yet.
    xcb_window_t createWindow()
    {
        xcb_connection_t* c = connection->connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        // The value mask is 0, so override-redirect keeps its default of off and a window manager
        // will manage the window once it is mapped.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, connection->root(), 100, 100, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        ownWindows.push_back(window);
        return window;
    }

    void map(xcb_window_t window)
    {
        xcb_map_window(connection->connection(), window);
        // Without the flush the request could stay in the client's buffer. The window need not be
        // mapped on return, so callers poll with isManaged or isViewable.
        connection->flush();
    }

    bool isViewable(xcb_window_t window)
    {
        xcb_connection_t* c = connection->connection();
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        // A window that does not exist gives no reply and counts as not viewable.
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        // xcb allocates replies with malloc and leaves freeing them to the caller; a null pointer
        // is fine here.
        std::free(reply);
        return viewable;
    }

    xcb_window_t activeWindow()
    {
        const auto windows = windowsOf(connection->root(), atoms.netActiveWindow);
        // A missing property, as on a server without a window manager, counts as no active window.
        return windows.empty() ? xcb_window_t{XCB_WINDOW_NONE} : windows.front();
    }

    xcb_window_t focusedWindow()
    {
        xcb_connection_t* c = connection->connection();
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        // The server may also report PointerRoot, which is no window id and so equals none of the
        // test's windows.
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return focus;
    }

    // The atoms xprop lists for _NET_WM_STATE, in any order.
    QSet<QString> statesOf(xcb_window_t window)
    {
        const QString line = xprop(window, {"_NET_WM_STATE"}).trimmed();
        // "_NET_WM_STATE(ATOM) = _NET_WM_STATE_ABOVE, _NET_WM_STATE_SKIP_PAGER" is cut after the
        // equals sign, split at the comma and trimmed, which gives two names. For a property that
        // is not set xprop prints no equals sign, and the set stays empty.
        const qsizetype equals = line.indexOf(u'=');
        QSet<QString> states;
        if (equals < 0)
            return states;
        for (const QString& state : line.mid(equals + 1).split(u',', Qt::SkipEmptyParts))
            states.insert(state.trimmed());
        return states;
    }

    const QSet<QString> panelStates{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
    std::vector<xcb_window_t> ownWindows;
};

} // namespace

TEST_F(PanelWindowOnXvfb, APreparedWindowIsAManagedUtilityOnEveryDesktopAboveAndOffTheTaskbar)
{
    startWindowManager();
    const xcb_window_t window = createWindow();
    // The hints have to be on the window before it is mapped, because the window manager reads
    // them when it takes the window over.
    x11::PanelWindowSetup(connection.get()).prepareUnmapped(window, "quorbi", "Quorbi");
    map(window);
    ASSERT_TRUE(pumpUntil([&] { return isManaged(window); }));

    // Read only once the window is managed, so these are the values that survived the window
    // manager.
    const QString shown = xprop(window, {"WM_CLASS", "WM_WINDOW_ROLE", "_NET_WM_WINDOW_TYPE", "_NET_WM_DESKTOP"});
    EXPECT_TRUE(shown.contains(QLatin1String("WM_CLASS(STRING) = \"quorbi\", \"Quorbi\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("WM_WINDOW_ROLE(STRING) = \"ring\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY")))
        << shown.toStdString();
    // 4294967295 is 0xFFFFFFFF, the EWMH value for all desktops.
    EXPECT_TRUE(shown.contains(QLatin1String("_NET_WM_DESKTOP(CARDINAL) = 4294967295"))) << shown.toStdString();
    // The window manager rewrites the states when it takes the window; it keeps all three.
    EXPECT_TRUE(statesOf(window).contains(panelStates));
}

TEST_F(PanelWindowOnXvfb, StatesAlreadyOnAWindowStay)
{
    const xcb_window_t window = createWindow();
    // Interned by hand: 0 lets the server create the atom if it does not exist yet, and 20 is the
    // length of the name.
    const xcb_atom_t sticky = [&] {
        xcb_connection_t* c = connection->connection();
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 20, "_NET_WM_STATE_STICKY"), nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }();
    xcb_change_property(connection->connection(), XCB_PROP_MODE_REPLACE, window, atoms.netWmState, XCB_ATOM_ATOM, 32, 1,
                        &sticky);
    x11::PanelWindowSetup setup(connection.get());
    setup.prepareUnmapped(window, "quorbi", "Quorbi");
    setup.prepareUnmapped(window, "quorbi", "Quorbi"); // twice: nothing doubles
    // xprop reads over a connection of its own, so the server must have handled our requests
    // before it starts.
    connection->sync();

    const QString line = xprop(window, {"_NET_WM_STATE"});
    // Counted in the raw line, since the set from statesOf would swallow a doubled state.
    EXPECT_EQ(line.count(QLatin1String("_NET_WM_STATE_ABOVE")), 1) << line.toStdString();
    EXPECT_EQ(statesOf(window), panelStates + QSet<QString>{"_NET_WM_STATE_STICKY"});
}

TEST_F(PanelWindowOnXvfb, AMappedWindowIsMovedToEveryDesktopAndGetsTheStatesByRequest)
{
    startWindowManager();
    const xcb_window_t window = createWindow();
    map(window);
    ASSERT_TRUE(pumpUntil([&] { return isManaged(window); }));
    // Makes sure at least one of the three states is missing beforehand; otherwise the wait below
    // would prove nothing.
    ASSERT_FALSE(statesOf(window).contains(panelStates));

    x11::PanelWindowSetup(connection.get()).applyToMapped(window);
    // The window manager carries the request out in its own time, hence the polling.
    ASSERT_TRUE(pumpUntil([&] { return statesOf(window).contains(panelStates); })) << xprop(window, {}).toStdString();
    EXPECT_TRUE(xprop(window, {"_NET_WM_DESKTOP"}).contains(QLatin1String("= 4294967295")));
}

TEST_F(PanelWindowOnXvfb, ActivationMakesTheWindowActiveUnderAWindowManager)
{
    startWindowManager();
    x11::WindowActivation activation(connection.get());
    EXPECT_TRUE(activation.hasEwmhWindowManager());
    const xcb_window_t first = startClient({"--class", "first,First"});
    const xcb_window_t second = startClient({"--class", "second,Second"});
    // Waiting until the second window is active gives the activation something to change, and
    // keeps a late focus on the second from undoing it.
    ASSERT_TRUE(pumpUntil([&] { return activeWindow() == second; })) << "openbox focuses new windows";

    // A fresh server time matters: a window manager may turn down a request older than the latest
    // user activity.
    activation.activate(first, activation.serverTime());
    EXPECT_TRUE(pumpUntil([&] { return activeWindow() == first; }));

    // An own window, set up as the panel is.
    const xcb_window_t panel = createWindow();
    x11::PanelWindowSetup(connection.get()).prepareUnmapped(panel, "quorbi", "Quorbi");
    map(panel);
    ASSERT_TRUE(pumpUntil([&] { return isManaged(panel); }));
    activation.activate(panel, activation.serverTime());
    EXPECT_TRUE(pumpUntil([&] { return activeWindow() == panel; }));
}

TEST_F(PanelWindowOnXvfb, WithoutAWindowManagerActivationSetsTheFocusAsOfTheGivenTime)
{
    x11::WindowActivation activation(connection.get());
    EXPECT_FALSE(activation.hasEwmhWindowManager());
    const xcb_window_t window = createWindow();
    const xcb_window_t other = createWindow();
    map(window);
    map(other);
    // X refuses to focus a window that is not viewable.
    ASSERT_TRUE(pumpUntil([&] { return isViewable(window) && isViewable(other); }));

    // Server time counts milliseconds, so both readings can be equal. With 1000 and 1003, the
    // focus is set as of 1003 and a request dated 1000 is ignored. With 1003 twice, the second
    // request would not be older and would win, so that step is skipped.
    const std::uint32_t earlier = activation.serverTime();
    const std::uint32_t now = activation.serverTime();
    ASSERT_NE(now, 0u);
    activation.activate(window, now);
    // Without a window manager in between, one round trip is enough and no polling is needed.
    connection->sync();
    EXPECT_EQ(focusedWindow(), window);
    // A request carrying a time before the last focus change loses to it.
    if (earlier < now) {
        activation.activate(other, earlier);
        connection->sync();
        EXPECT_EQ(focusedWindow(), window);
    }
    // The same window gets the focus with a current time, so it was the time that made the earlier
    // request lose.
    activation.activate(other, activation.serverTime());
    connection->sync();
    EXPECT_EQ(focusedWindow(), other);
}

TEST_F(PanelWindowOnXvfb, TheWindowManagerIsSeenWhileItRuns)
{
    // One object is kept through start and stop, so an answer remembered from the first call would
    // fail here. The two helpers wait for the change themselves, which is why the checks do not
    // poll.
    x11::WindowActivation activation(connection.get());
    EXPECT_FALSE(activation.hasEwmhWindowManager());
    startWindowManager();
    EXPECT_TRUE(activation.hasEwmhWindowManager());
    stopWindowManager();
    EXPECT_FALSE(activation.hasEwmhWindowManager());
}

TEST_F(PanelWindowOnXvfb, ACompositorIsSeenWhileItRuns)
{
    x11::WindowActivation activation(connection.get());
    EXPECT_FALSE(activation.hasCompositor());
    QProcess* compositor = start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor);
    // start returns once the process runs, which may be before it has announced itself as
    // compositor.
    EXPECT_TRUE(pumpUntil([&] { return activation.hasCompositor(); }));
    stop(compositor);
    // The process has ended by now, but the server may notice its closed connection a little
    // later.
    EXPECT_TRUE(pumpUntil([&] { return !activation.hasCompositor(); }));
}

TEST(PanelWindowWithoutDisplay, EverythingIsANoOp)
{
    // A null connection stands for having no display, and 42 is an arbitrary window id. The calls
    // without a result only have to return; serverTime gives 0, which the tests on a real server
    // rule out.
    x11::PanelWindowSetup setup(nullptr);
    setup.prepareUnmapped(42, "quorbi", "Quorbi");
    setup.applyToMapped(42);
    x11::WindowActivation activation(nullptr);
    EXPECT_FALSE(activation.hasEwmhWindowManager());
    EXPECT_FALSE(activation.hasCompositor());
    EXPECT_EQ(activation.serverTime(), 0u);
    activation.activate(42, 0);
}
