// The settings window on the test X server, in this process on the xcb platform: what the
// window tells the window manager (title, class, a normal window with its own taskbar entry),
// one window however often it is asked for, and the keyboard driven through the sidebar with
// real key events from xdotool.
#include "SettingsViewFixture.h"

#include "QtPrinters.h"
#include "radial/X11TestDesktop.h"

#include "app/SettingsWindow.h"
#include "app/SettingsWindowHost.h"
#include "platform/x11/EwmhAtoms.h"
#include "platform/x11/WindowProperty.h"
#include "platform/x11/XConnection.h"
#include "settings/window/SettingsSearchField.h"
#include "settings/window/SettingsSidebarList.h"
#include "support/RecordingWindowManager.h"
#include "support/TestServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>

using namespace quorbi;

namespace {

// The fixture holds an X connection of its own, separate from the one Qt uses, so the tests read
// the window's properties back from the server instead of trusting what Qt reports about itself.
class SettingsWindowX11Test : public SettingsViewTest {
protected:
    void SetUp() override
    {
        const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        connection = x11::XConnection::open(display);
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown(), with
        // host not yet made.
        ASSERT_TRUE(connection) << "cannot open " << display.constData();
        desktop = X11TestDesktop(display, connection.get(), std::chrono::milliseconds(10000));
        atoms = x11::EwmhAtoms::intern(connection->connection(), connection->screenNumber());
        host = std::make_unique<SettingsWindowHost>(windowManager);
        // The maker runs only when the host builds its window, so view is usable after
        // openMapped() and not before. The frame is the parent, which makes it the owner; view is
        // merely a way in for the tests.
        host->setContentMaker([this](QWidget* frame) {
            view = new SettingsView(viewServices(), frame);
            return view;
        });
    }
    void TearDown() override
    {
        // host is null when SetUp() stopped early, and its window is null when nothing was opened.
        if (host && host->window())
            host->window()->close();
        // Objects passed to deleteLater() wait for an event loop that is no longer running.
        // Sending their delete events by hand destroys them now, while host and windowManager
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
    }

    // The zero argument asks the server to create a missing atom, so an unknown name still gives a
    // valid one, and XCB_ATOM_NONE means that the request failed. The reply is allocated by xcb
    // and must be freed; freeing null is harmless.
    xcb_atom_t atom(const char* name) const
    {
        xcb_connection_t* c = connection->connection();
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }
    x11::WindowProperty::Reply property(xcb_window_t id, xcb_atom_t name) const
    {
        xcb_connection_t* c = connection->connection();
        return x11::WindowProperty::wait(c, x11::WindowProperty::request(c, id, name));
    }

    // Waits for the exposure, because properties and focus mean little before the window is
    // mapped. EXPECT is used since ASSERT cannot return from a non-void function.
    SettingsWindow& openMapped()
    {
        host->showSettings();
        SettingsWindow* shown = host->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        desktop.settle();
        return *shown;
    }

    // Members are destroyed in reverse order: host goes before the windowManager it was built
    // with, and desktop before the connection whose raw pointer it received.
    std::unique_ptr<x11::XConnection> connection;
    X11TestDesktop desktop;
    x11::EwmhAtoms atoms;
    RecordingWindowManager windowManager;
    std::unique_ptr<SettingsWindowHost> host;
};

TEST_F(SettingsWindowX11Test, OneNormalWindowWithItsOwnTaskbarEntry)
{
    SettingsWindow& shown = openMapped();
    host->showSettings();
    host->openWindow();
    const QWidgetList all = QApplication::topLevelWidgets();
    // topLevelWidgets() lists hidden widgets too, so a second settings window would be counted
    // even if it never appeared.
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [](QWidget* w) { return w->objectName() == QStringLiteral("settings"); }),
        1);

    const auto id = static_cast<xcb_window_t>(shown.winId());
    const auto name = property(id, atom("_NET_WM_NAME"));
    EXPECT_EQ(x11::WindowProperty::text(name.get(), atoms.utf8String), QByteArray("Quorbi Settings"));
    const auto windowClass = property(id, XCB_ATOM_WM_CLASS);
    const QList<QByteArray> classes = x11::WindowProperty::strings(windowClass.get(), atoms.utf8String);
    // WM_CLASS holds two strings, the instance and then the class. The size is asserted first
    // because at(1) needs both.
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(classes.at(1), QByteArray("quorbi"));
    const auto type = property(id, atoms.netWmWindowType);
    EXPECT_EQ(x11::WindowProperty::values32(type.get(), XCB_ATOM_ATOM),
              std::vector<std::uint32_t>{atoms.netWmWindowTypeNormal});
    const auto state = property(id, atoms.netWmState);
    const std::vector<std::uint32_t> states = x11::WindowProperty::values32(state.get(), XCB_ATOM_ATOM);
    EXPECT_EQ(std::find(states.begin(), states.end(), atoms.netWmStateSkipTaskbar), states.end());
    EXPECT_EQ(shown.size(), QSize(870, 500));
}

TEST_F(SettingsWindowX11Test, TabArrowsAndReturnMoveThroughTheSidebar)
{
    SettingsWindow& shown = openMapped();
    const QString id = QString::number(shown.winId());
    // windowfocus sets the X input focus directly, without asking a window manager. Qt learns of
    // it through a later event, hence the pumping before any key is sent.
    desktop.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    ASSERT_TRUE(desktop.pumpUntil([&] { return shown.isActiveWindow(); }));
    view->searchField()->lineEdit()->setFocus();
    ASSERT_TRUE(desktop.pumpUntil([&] { return view->searchField()->hasFieldFocus(); }));

    // Tab leaves the search field for the sidebar list, and the two Down presses move its
    // selection to Appearance. The keys come back through the server, so the result has to be
    // awaited.
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Down")});
    EXPECT_TRUE(desktop.pumpUntil([&] { return view->selectedTab() == SettingTab::appearance; }))
        << rawValue(view->selectedTab()).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), view->sidebarList());
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Appearance"));

    desktop.xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab")});
    ASSERT_TRUE(desktop.pumpUntil([&] { return view->searchField()->hasFieldFocus(); }));
    desktop.xdotool({QStringLiteral("type"), QStringLiteral("backup")});
    ASSERT_TRUE(desktop.pumpUntil([&] { return view->showsSearchResults(); }));
    // Tab goes from the field into the results and Return opens the chosen one, which must also
    // end the search and empty its text.
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Return")});
    EXPECT_TRUE(desktop.pumpUntil([&] { return view->selectedTab() == SettingTab::backups; }))
        << rawValue(view->selectedTab()).toStdString();
    EXPECT_TRUE(desktop.pumpUntil([&] { return !view->showsSearchResults(); }));
    EXPECT_EQ(view->searchText(), QString());
}

} // namespace
