/*
 * Opens, reopens and closes the settings window through its host, while a recording window manager
 * notes the calls the host makes. The tests share one pattern: show the window, ask again to see
 * that the same one is used, then close it and check that flag and content go too. Closing deletes
 * the window later, not at once, so a test that expects it gone has to deliver the deferred
 * deletions itself.
 */
#include "app/SettingsWindowHost.h"

#include "QtPrinters.h"

#include "app/SettingsWindow.h"
#include "support/FakeDesktopPlacing.h"
#include "support/RecordingWindowManager.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

class SettingsWindowHostTest : public ::testing::Test {
protected:
    // Closes a window the test left open and lets its events run while the host and the recorder
    // still exist; the members are destroyed after this body.
    ~SettingsWindowHostTest() override
    {
        if (SettingsWindow* window = host.window())
            window->close();
        QCoreApplication::processEvents();
    }

    // Declared before the host, which is built from it and so is also destroyed first.
    RecordingWindowManager windowManager;
    SettingsWindowHost host{windowManager};
};

TEST_F(SettingsWindowHostTest, OpensOneCentredWindowAndKeepsTheFlagWhileItIsOnScreen)
{
    EXPECT_EQ(SettingsWindowHost::findWindow(QStringLiteral("settings")), nullptr);

    host.showSettings();
    SettingsWindow* window = host.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SettingsWindowHost::findWindow(QStringLiteral("settings")), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorbi Settings"));
    EXPECT_EQ(window->size(), QSize(870, 500));
    EXPECT_EQ(window->minimumSize(), QSize(870, 500));
    EXPECT_EQ(window->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_TRUE(window->isVisible());
    // The order counts: the request to open comes first, the flag follows.
    EXPECT_EQ(windowManager.calls, (QStringList{"openSettings", "settingsWindowOpen true"}));

    // Asked again: the same window comes forward.
    host.showSettings();
    EXPECT_EQ(host.window(), window);
    // The second request must not raise the flag again, so the count stays at 1.
    EXPECT_EQ(windowManager.calls.count(QStringLiteral("settingsWindowOpen true")), 1);

    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(windowManager.settingsWindowOpen);
    EXPECT_EQ(windowManager.calls.last(), QStringLiteral("settingsWindowOpen false"));
    // `processEvents()` does not deliver deferred deletions, so they are sent explicitly before
    // the window is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SettingsWindowHost::findWindow(QStringLiteral("settings")), nullptr) << "a closed window is gone";
}

TEST_F(SettingsWindowHostTest, ControlCommaInAnyWindowOfOursOpensIt)
{
    QWidget other;
    other.show();
    other.activateWindow();
    // The shortcut has to work from the active window, and a platform window exists only once the
    // widget has been shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    // The key is sent to the platform window, not to the widget, so it passes through Qt's window
    // system input as a real key press would.
    QTest::keyClick(other.windowHandle(), Qt::Key_Comma, Qt::ControlModifier);

    ASSERT_NE(host.window(), nullptr);
    EXPECT_TRUE(host.window()->isVisible());
    EXPECT_TRUE(windowManager.settingsWindowOpen);

    // The first press left one "openSettings"; a comma without Control must leave it at one.
    QTest::keyClick(other.windowHandle(), Qt::Key_Comma);
    EXPECT_EQ(windowManager.calls.count(QStringLiteral("openSettings")), 1) << "a plain comma is typing";
}

TEST_F(SettingsWindowHostTest, AnOpenWindowMovesToTheCurrentDesktopBeforeItComesForward)
{
    FakeDesktopPlacing placing;
    host.setDesktopPlacing(&placing);
    host.showSettings();
    SettingsWindow* window = host.window();
    ASSERT_NE(window, nullptr);
    // Forgets what the first opening recorded, so that the list below holds the two later requests
    // alone.
    placing.moved.clear();

    host.showSettings();
    host.showSettingsWindow();
    const auto id = static_cast<std::uint32_t>(window->winId());
    // Both ways of asking, `showSettings()` and `showSettingsWindow()`, move the window once each,
    // which gives its id twice.
    EXPECT_EQ(placing.moved, (std::vector<std::uint32_t>{id, id}));
}

TEST_F(SettingsWindowHostTest, EachNewWindowGetsFreshContentThatGoesWithIt)
{
    int made = 0;
    // The content is made a child of the window it is given, which is what destroys it along with
    // the window.
    host.setContentMaker([&made](QWidget* window) {
        ++made;
        return new QWidget(window);
    });
    host.showSettings();
    // A QPointer turns null when its object is destroyed, so it can be asked after the window is
    // gone.
    QPointer<QWidget> content = host.window()->content();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->parentWidget(), host.window());
    host.showSettings();
    EXPECT_EQ(made, 1) << "the open window keeps its content";

    host.window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(content.isNull()) << "closing destroys the content";
    host.showSettings();
    // Three requests, two windows: the first made content, the second reused it, and the one after
    // closing made it again.
    EXPECT_EQ(made, 2);
    EXPECT_NE(host.window()->content(), nullptr);
}

} // namespace
