// Updates from end to end with real parts: the feed and the download from a local HTTPS server,
// the reminders through a fake notification server on the private session bus, our launcher
// badge as a dock sees it, and a verified download opened by the desktop's handler for its
// type (a fixture desktop entry that records its starts).
#include "services/UpdateManager.h"

#include "platform/workspace/Launcher.h"
#include "services/ActivationPolicy.h"
#include "services/UpdateUserDriverDelegate.h"
#include "support/DesktopFixture.h"
#include "support/FakeNotificationServer.h"
#include "support/FakeWallClock.h"
#include "support/LauncherBadgeRecorder.h"
#include "support/LocalHttpsServer.h"
#include "support/ManualScheduler.h"
#include "support/TestServices.h"

#include "QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Starts like a Debian package, so its type is that by name and by content.
const QByteArray package = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(100000, 'd');
// The badge recorder's text for a raised badge. Tests compare whole strings, so the application
// address, the count and the visibility must all match.
const QString shown = QStringLiteral("application://quorbi.desktop count=1 visible=1");
const QString hidden = QStringLiteral("application://quorbi.desktop count=0 visible=0");

// Builds a feed with one release, 2.0. Digest and length come from `announced`, not from what the
// server returns at `path`, so a test can announce one file and serve another.
QByteArray feedOffering(const LocalHttpsServer& server, const char* path, const QByteArray& announced)
{
    // For `package` the length is 8 + 16 + 100000 = 100024, and the digest is written as 64 hex
    // digits.
    return "{\"releases\":[{\"version\":\"2.0\",\"displayVersion\":\"2.0\",\"notes\":\"New\",\"url\":\""
        + server.url(QString::fromUtf8(path)).toEncoded() + "\",\"sha256\":\""
        + QCryptographicHash::hash(announced, QCryptographicHash::Sha256).toHex()
        + "\",\"length\":" + QByteArray::number(announced.size()) + "}]}";
}

// The desktop's handler for Debian packages: records each file it is given.
void installFixtureInstaller()
{
    // A function-local static runs the setup on the first call only; later tests reuse the entry
    // and just clear its records.
    static const bool installed = [] {
        DesktopFixture::resetDataDirs();
        // `%F` hands the handler plain local paths instead of URLs, so a test can compare its
        // argument with a file path.
        DesktopFixture::writeRecordingEntry(
            DesktopFixture::dataDirs().value(0), QStringLiteral("org.example.Installer"), QStringLiteral("installer"),
            QStringLiteral("%F"), QStringLiteral("MimeType=application/vnd.debian.binary-package;"));
        DesktopFixture::writeDefaults(
            {{QStringLiteral("application/vnd.debian.binary-package"), QStringLiteral("org.example.Installer")}});
        return true;
    }();
    Q_UNUSED(installed);
}

// Wires a real updater to virtual time, a local server and fake desktop services. Each test starts
// at version 1.0 with 2.0 on offer, no stored updater settings and no earlier downloads.
class UpdateFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORBI_REQUIRE_SERVICE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "the private session bus");
        // The macro takes a string, so the result of `listen()` is turned into one.
        QUORBI_REQUIRE_SERVICE(QString(server.listen() ? "yes" : ""), "the test CA and server certificate");
        ASSERT_TRUE(notifications.isRunning());
        installFixtureInstaller();
        DesktopFixture::clearRecords();
        // These settings outlive the process. They are removed before the manager is built, so
        // that a switch or check date left by another test cannot change what it plans.
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).remove(QStringLiteral("updater"));
        // Leftover files would spoil the later check that a rejected download leaves nothing
        // behind.
        QDir(downloads()).removeRecursively();
        server.respond(QStringLiteral("/quorbi-2.0.deb"), {200, package, false, {}});
        server.respond(QStringLiteral("/feed.json"),
                       {200, feedOffering(server, "/quorbi-2.0.deb", package), false, {}});

        // Starting as accessory makes a later `regular` proof that the find changed the policy.
        policy.setPolicy(ActivationPolicy::Policy::accessory);
        update::Updater::Options options;
        options.feedUrl = server.url(QStringLiteral("/feed.json"));
        options.currentVersion = QStringLiteral("1.0");
        // Lets the updater accept the certificate of the local server.
        options.caCertificates = server.caCertificates();
        // The opener goes through the real launcher, which picks the handler by file type; that is
        // how the fixture installer gets started.
        manager = std::make_unique<UpdateManager>(delegate, options, scheduler, clock, [](const QString& path) {
            return workspace::Launcher().openUri(QUrl::fromLocalFile(path).toString());
        });
        // What the trigger coordinator does with a click on the notification.
        QObject::connect(&delegate, &UpdateUserDriverDelegate::notificationTapped, manager.get(),
                         [this] { manager->checkForUpdates(); });
    }

    // Has to name the directory the updater itself downloads to: the tests both empty it and look
    // for the result there.
    static QString downloads()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/quorbi/updates");
    }

    // Returns null after 20 seconds without a window, so callers assert on the result. EXPECT is
    // used because a fatal ASSERT cannot stand in a function that returns a value.
    QWidget* waitForUpdateWindow()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return manager->userDriver().updateWindow() != nullptr; }, 20000));
        return manager->userDriver().updateWindow();
    }

    // `name` must be the object name of a push button inside `window`, since the found button is
    // used at once.
    static void click(QWidget* window, const char* name)
    {
        window->findChild<QPushButton*>(QLatin1String(name))->click();
    }

    LocalHttpsServer server;
    FakeNotificationServer notifications;
    LauncherBadgeRecorder badges;
    ActivationPolicy policy;
    UpdateUserDriverDelegate delegate{policy, QDBusConnection::sessionBus()};
    ManualScheduler scheduler;
    FakeWallClock clock;
    // Declared last and so destroyed first, while the delegate, scheduler and clock it was built
    // with still exist.
    std::unique_ptr<UpdateManager> manager;
};

TEST_F(UpdateFlow, AScheduledFindRemindsGentlyAndAClickOnTheReminderTakesTheUserToIt)
{
    // Virtual time makes the planned check due at once; the feed request it starts then runs in
    // real time, hence the waits below.
    scheduler.advance(30s);
    QWidget* window = waitForUpdateWindow();
    ASSERT_NE(window, nullptr);
    // A find nobody asked for must not take the focus. The manual test below expects the opposite.
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.notified().size() == 1; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return badges.seen == QStringList{shown}; }, 10000));

    const quint32 id = notifications.notified().front().id;
    notifications.emitActionInvoked(id, QStringLiteral("default"));
    // The click travels from the bus to the delegate's `notificationTapped`, then through the
    // connection made in `SetUp` to `checkForUpdates()`, which raises this flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->isCheckingForUpdates(); }, 10000)) << "a click starts a check";
    EXPECT_EQ(manager->userDriver().updateWindow(), window) << "the shown update is brought forward";
    // Still one request: the click leads to the update already found and does not fetch the feed
    // again.
    EXPECT_EQ(server.requestCount(QStringLiteral("/feed.json")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notifications.closed() == QList<quint32>{id}; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return badges.seen == (QStringList{shown, hidden}); }, 10000));
    EXPECT_EQ(notifications.notified().size(), 1);

    // From here the download, its verification and the opener run without further input, ending in
    // a record by the fixture installer.
    click(window, "installButton");
    ASSERT_TRUE(DesktopFixture::waitForRecords(QStringLiteral("installer")));
    const QString installed = QDir(downloads()).filePath(QStringLiteral("quorbi-2.0.deb"));
    EXPECT_EQ(DesktopFixture::records(QStringLiteral("installer")).front().arguments, QStringList{installed});
    QFile file(installed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), package);
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::accessory) << "back to the tray when the session ends";
}

TEST_F(UpdateFlow, AManualFindNeitherBadgesNorNotifiesAndATamperedDownloadIsNeverOpened)
{
    // Changes one byte inside the header, the `y` of `binary` at index 20, and keeps the length at
    // 100024, so only the digest can reveal it.
    server.respond(QStringLiteral("/tampered.deb"), {200, QByteArray(package).replace(20, 1, "#"), false, {}});
    server.respond(QStringLiteral("/feed.json"), {200, feedOffering(server, "/tampered.deb", package), false, {}});
    manager->checkForUpdates();
    QWidget* window = waitForUpdateWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);

    click(window, "installButton");
    // A rejected download ends the session, so waiting for that end covers both the transfer and
    // its verification.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->updater().sessionInProgress(); }, 20000));
    ASSERT_NE(manager->userDriver().messageWindow(), nullptr);
    EXPECT_EQ(manager->userDriver().messageWindow()->objectName(), QStringLiteral("errorWindow"));
    // Nothing signals that a handler was not started, so a wrongly started one gets time to leave
    // its record.
    QTest::qWait(300);
    EXPECT_TRUE(DesktopFixture::records(QStringLiteral("installer")).isEmpty());
    // Hidden files count too, so a partial download under a dotted name would also fail this.
    EXPECT_TRUE(QDir(downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(notifications.notified().isEmpty());
    // Only a raised badge is wrong here; a cleared one may be recorded when the session ends.
    EXPECT_FALSE(badges.seen.contains(shown)) << badges.seen.join(' ').toStdString();
}

} // namespace
