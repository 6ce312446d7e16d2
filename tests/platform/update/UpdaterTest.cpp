// The updater against a local HTTPS server whose certificate comes from the throw-away CA of
// scripts/test-services: checks on request and on schedule (in virtual time), every outcome's
// window, and downloads that reach the opener only when verified.
#include "platform/update/Updater.h"
#include "platform/update/StandardUserDriver.h"
#include "platform/update/UserDriverDelegate.h"

#include "support/FakeWallClock.h"
#include "support/LocalHttpsServer.h"
#include "support/ManualScheduler.h"
#include "support/TestServices.h"

#include "QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace quorbi;
using namespace quorbi::update;
using namespace std::chrono_literals;

namespace {

// Runs a real updater and its real windows against a local HTTPS server, with timers and dates
// under the test's control. The fixture serves a feed and two packages, builds an updater from
// adjustable options and records what reaches the opener. RecordingDelegate keeps the session
// callbacks in order, so a test can compare the whole sequence. A test starts a check by advancing
// the scheduler or calling checkForUpdates(), then runs the event loop until a window appears or
// the session ends, since network traffic takes real time. Settings are shared through QSettings
// and cleared before each test.
class RecordingDelegate : public UserDriverDelegate {
public:
    bool supportsGentleScheduledUpdateReminders() const override { return true; }
    void willShowUpdate(const QString& displayVersion, bool userInitiated) override
    {
        // Yields texts such as "show 2.0 (beta) scheduled", which the tests compare literally.
        calls << QStringLiteral("show %1 %2").arg(displayVersion, userInitiated ? "manual" : "scheduled");
    }
    void didAttendToUpdate() override { calls << QStringLiteral("attend"); }
    void willFinishUpdateSession() override { calls << QStringLiteral("finish"); }
    QStringList calls;
};

// 300010 bytes in all. The same bytes serve as the download, as the source of the feed's hash and
// length, and as the content expected by the opener.
const QByteArray installer = QByteArray("a package ") + QByteArray(300000, 'p');

QByteArray feedWith(const QList<QByteArray>& entries)
{
    return "{\"releases\":[" + entries.join(',') + "]}";
}

// One feed entry for a download served by `server` at `path`, described by `body`.
QByteArray release(const LocalHttpsServer& server, const char* version, const char* path,
                   const QByteArray& body = installer)
{
    // Hash and length come from `body`, not from what the server holds at `path`. A feed can
    // therefore promise one content while the server delivers another, which the tampered download
    // needs.
    const QByteArray sha = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    return QByteArray("{\"version\":\"") + version + "\",\"displayVersion\":\"" + version
        + " (beta)\",\"notes\":\"<b>Faster</b> rings\",\"url\":\"" + server.url(QString::fromUtf8(path)).toEncoded()
        + "\",\"sha256\":\"" + sha + "\",\"length\":" + QByteArray::number(body.size()) + "}";
}

void serveFeed(LocalHttpsServer& server, const QList<QByteArray>& entries)
{
    // Calling this again for the same server changes what the next check finds, as the tests do in
    // the middle of a run.
    server.respond(QStringLiteral("/feed.json"), {200, feedWith(entries), false, {}});
}

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server listens before any feed is built, because release() writes the server's own
        // addresses into the entries.
        const bool listening = server.listen();
        QUORBI_REQUIRE_SERVICE(QString(listening ? "yes" : ""), "the test CA and server certificate");
        // Removes the whole group, so a skipped version, a last check date or a switched-off
        // schedule from an earlier test cannot change the outcome of this one.
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).remove(QStringLiteral("updater"));
        server.respond(QStringLiteral("/quorbi-2.0.deb"), {200, installer, false, {}});
        // One byte is exchanged for another, so the length stays 300010 and only the hash can
        // reveal the change.
        server.respond(QStringLiteral("/tampered.deb"), {200, QByteArray(installer).replace(3, 1, "X"), false, {}});
        // With 1.0 running, 2.0 is the only update here; 0.5 is present as an older release that
        // must not be chosen.
        serveFeed(server, {release(server, "2.0", "/quorbi-2.0.deb"), release(server, "0.5", "/quorbi-2.0.deb")});
    }

    Updater::Options options(const QString& feedPath = QStringLiteral("/feed.json")) const
    {
        Updater::Options made;
        // An empty path leaves the feed address unset, which is how a test gets an updater without
        // a feed.
        if (!feedPath.isEmpty())
            made.feedUrl = server.url(feedPath);
        made.currentVersion = QStringLiteral("1.0");
        made.caCertificates = server.caCertificates();
        // Well below the 20 seconds the tests wait, so a stalled transfer ends as an error of the
        // updater before the test gives up.
        made.transferTimeout = 5s;
        made.downloadFolder = downloads.path();
        return made;
    }

    std::unique_ptr<Updater> makeUpdater(Updater::Options settings)
    {
        // The content is read at the moment of opening, which shows that the file was already
        // complete then. An unreadable file is recorded as empty content, and the returned result
        // reports success, so the session can finish normally.
        return std::make_unique<Updater>(std::move(settings), driver, scheduler, clock, [this](const QString& path) {
            QFile file(path);
            opened << path;
            openedContent = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return base::Result<void, QString>();
        });
    }

    bool waitForSessionEnd(Updater& updater)
    {
        // Keeps the event loop running while it waits. It returns at once when no session is in
        // progress, so the check or the click must come first.
        return QTest::qWaitFor([&] { return !updater.sessionInProgress(); }, 20000);
    }

    // A failed ASSERT here leaves only this function, not the calling test, which goes on and
    // fails at its next expectation.
    static void click(QWidget* window, const char* button)
    {
        ASSERT_NE(window, nullptr);
        auto* found = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }

    // Hidden files are listed too, so a partial download with a leading dot would be noticed.
    QStringList files() const { return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden); }

    LocalHttpsServer server;
    RecordingDelegate delegate;
    // The driver keeps a pointer to the delegate, so the delegate must be declared before it:
    // members are destroyed in reverse order.
    StandardUserDriver driver{&delegate};
    ManualScheduler scheduler;
    FakeWallClock clock;
    QTemporaryDir downloads;
    QStringList opened;
    QByteArray openedContent;
};

TEST_F(UpdaterTest, AScheduledFindIsShownGentlyAndTheNextCheckIsADayLater)
{
    auto updater = makeUpdater(options());
    updater->start();
    EXPECT_FALSE(updater->lastUpdateCheckDate());
    // The first check is due 30 seconds after start(): nothing at 29, the request after one more.
    // Only the timer is virtual, so the answer still has to be awaited.
    scheduler.advance(29s);
    EXPECT_EQ(server.requestCount(QStringLiteral("/feed.json")), 0);
    scheduler.advance(1s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.updateWindow() != nullptr; }, 20000));

    QWidget* window = driver.updateWindow();
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating)) << "a scheduled find does not take focus";
    EXPECT_EQ(driver.checkingWindow(), nullptr) << "a scheduled check shows no progress";
    // Only the showing is reported so far. A scheduled window counts as attended to once the user
    // acts on it, here through the remind button.
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("show 2.0 (beta) scheduled")});
    EXPECT_EQ(window->findChild<QTextBrowser*>(QStringLiteral("releaseNotes"))->toPlainText(),
              QStringLiteral("<b>Faster</b> rings"))
        << "the feed's notes are shown as text, never as markup";
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("updateInfo"))->text(),
              QStringLiteral("Quorbi 2.0 (beta) is now available—you have 1.0. Would you like to download it now?"));
    // Advancing the scheduler does not move the wall clock, so the stored date equals the clock's
    // unchanged time.
    EXPECT_EQ(updater->lastUpdateCheckDate(), clock.now());

    click(window, "remindButton");
    // The click closes the session before it returns, so no waiting is needed.
    EXPECT_FALSE(updater->sessionInProgress());
    EXPECT_EQ(
        delegate.calls,
        (QStringList{QStringLiteral("show 2.0 (beta) scheduled"), QStringLiteral("attend"), QStringLiteral("finish")}));
    const QDateTime remindAfter =
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).value("updater/remindLaterDate").toDateTime();
    EXPECT_EQ(remindAfter, clock.now().addDays(1));

    // Stops one millisecond short of a day to show that the second check does not come early.
    scheduler.advance(24h - 1ms);
    EXPECT_EQ(server.requestCount(QStringLiteral("/feed.json")), 1);
    // The wall clock must move as well, by 86400000 ms, because the reminder is stored as a date
    // one day ahead. It moves before the last millisecond, so that date has been reached when the
    // timer fires.
    clock.advance(24 * 3600 * 1000);
    scheduler.advance(1ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestCount(QStringLiteral("/feed.json")) == 2; }, 20000));
}

TEST_F(UpdaterTest, TheScheduleFollowsTheLastCheckAndTheSwitch)
{
    // Written before the updater is made, as if an earlier run had checked. Two of the 24 hours
    // have passed, so the next check is due in 22.
    QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"))
        .setValue("updater/lastCheckDate", clock.now().addSecs(-2 * 3600));
    auto updater = makeUpdater(options());
    updater->start();
    scheduler.advance(22h - 1ms);
    EXPECT_EQ(server.requestCount(QStringLiteral("/feed.json")), 0) << "the last check was two hours ago";

    // Turned off one millisecond before the check is due, so the pending timer must be dropped or
    // ignored.
    updater->setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    clock.advance(72LL * 3600 * 1000);
    scheduler.advance(72h);
    // That no request comes cannot be awaited, so a short real pause gives a wrongly sent one time
    // to arrive.
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(QStringLiteral("/feed.json")), 0) << "no check while turned off";

    updater->setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).value("updater/automaticallyChecks").toBool());
    // After three more days the check is long overdue, so it follows within 30 seconds of turning
    // the switch on and does not wait another day.
    scheduler.advance(30s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestCount(QStringLiteral("/feed.json")) == 1; }, 20000))
        << "overdue when turned on again";
    EXPECT_TRUE(QTest::qWaitFor([&] { return driver.updateWindow() != nullptr; }, 20000));
}

TEST_F(UpdaterTest, WithoutAFeedNothingIsPlannedAndAskingSaysSo)
{
    auto updater = makeUpdater(options(QString()));
    updater->start();
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // The error window is there when the call returns, since without a feed address there is
    // nothing to load.
    updater->checkForUpdates();
    ASSERT_NE(driver.messageWindow(), nullptr);
    EXPECT_EQ(driver.messageWindow()->objectName(), QStringLiteral("errorWindow"));
    EXPECT_EQ(driver.messageWindow()->text(), QStringLiteral("Checking for updates is not set up in this build."));
}

struct OutcomeCase {
    const char* name;
    // Sets up the server or the options.
    std::function<void(LocalHttpsServer&, Updater::Options&)> arrange;
    // The object name of the message window, which tells an error from the up-to-date notice.
    const char* window;
    // A part of the message's main or informative text; it need not be the whole.
    const char* text;
    // Whether the check counts as done. The last check date is stored only after a readable feed,
    // so a failed check leaves it unset.
    bool feedRead;
};

class UpdaterOutcomes : public UpdaterTest, public ::testing::WithParamInterface<OutcomeCase> { };

TEST_P(UpdaterOutcomes, AManualCheckShowsItsOutcome)
{
    Updater::Options settings = options();
    // Must run before the updater is made, because the updater takes its own copy of the options
    // and changes made afterwards would not reach it.
    GetParam().arrange(server, settings);
    auto updater = makeUpdater(settings);
    updater->checkForUpdates();
    // The progress window is up before the event loop runs again, even in a case such as PlainHttp
    // where the address itself is refused. Errors therefore arrive later, not inside the call.
    EXPECT_NE(driver.checkingWindow(), nullptr);
    ASSERT_TRUE(waitForSessionEnd(*updater));
    ASSERT_NE(driver.messageWindow(), nullptr);
    EXPECT_EQ(driver.messageWindow()->objectName(), QString::fromUtf8(GetParam().window));
    const QString shown =
        driver.messageWindow()->text() + QLatin1Char('\n') + driver.messageWindow()->informativeText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(GetParam().text))) << shown.toStdString();
    EXPECT_EQ(updater->lastUpdateCheckDate().has_value(), GetParam().feedRead);
    EXPECT_EQ(driver.checkingWindow(), nullptr);
    EXPECT_TRUE(opened.isEmpty());
}

// The first three cases read a good feed and find nothing to offer; the rest fail before a feed
// has been read. UntrustedServer empties the certificate list, so the local server's certificate
// no longer leads to a known CA.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterOutcomes,
    ::testing::Values(
        OutcomeCase{"SameVersion",
                    [](LocalHttpsServer& server, Updater::Options&) {
                        // 1.0.0 is spelled differently but equals the running 1.0, so it is no
                        // update.
                        serveFeed(server, {release(server, "1.0.0", "/quorbi-2.0.deb")});
                    },
                    "upToDateWindow", "Quorbi 1.0 is currently the newest version available.", true},
        OutcomeCase{"OlderVersion",
                    [](LocalHttpsServer& server, Updater::Options&) {
                        serveFeed(server, {release(server, "0.9", "/quorbi-2.0.deb")});
                    },
                    "upToDateWindow", "You’re up to date!", true},
        OutcomeCase{
            "SkippedVersion",
            [](LocalHttpsServer&, Updater::Options&) {
                // Stored before the updater is made. With 2.0 skipped the feed has only 0.5 left,
                // which is older than 1.0.
                QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).setValue("updater/skippedVersion", "2.0");
            },
            "upToDateWindow", "You’re up to date!", true},
        OutcomeCase{"MalformedFeed",
                    [](LocalHttpsServer& server, Updater::Options&) {
                        server.respond(QStringLiteral("/feed.json"), {200, "{\"releases\": [", false, {}});
                    },
                    "errorWindow", "The update feed is not valid JSON", false},
        OutcomeCase{"NotFound",
                    [](LocalHttpsServer&, Updater::Options& options) {
                        // Resolving an absolute path keeps scheme, host and port, so the request
                        // reaches the same server at a path without a prepared response.
                        options.feedUrl = options.feedUrl.resolved(QUrl(QStringLiteral("/missing.json")));
                    },
                    "errorWindow", "The update information could not be loaded", false},
        OutcomeCase{"OversizedFeed",
                    [](LocalHttpsServer& server, Updater::Options&) {
                        // The 15 bytes of valid JSON are followed by 1048576 spaces, 1048591 bytes
                        // in total. Trailing spaces are legal JSON, so only the size limit can
                        // refuse this feed.
                        server.respond(QStringLiteral("/feed.json"),
                                       {200, "{\"releases\":[]}" + QByteArray(1024 * 1024, ' '), false, {}});
                    },
                    "errorWindow", "more than 1048576 bytes", false},
        OutcomeCase{"SilentServer",
                    [](LocalHttpsServer& server, Updater::Options& options) {
                        // The third value makes the server hold back its answer, so the shortened
                        // time limit has to end the check.
                        server.respond(QStringLiteral("/feed.json"), {200, {}, true, {}});
                        options.transferTimeout = 300ms;
                    },
                    "errorWindow", "The server did not answer in time", false},
        OutcomeCase{"UntrustedServer",
                    [](LocalHttpsServer&, Updater::Options& options) { options.caCertificates.clear(); }, "errorWindow",
                    "The update information could not be loaded", false},
        OutcomeCase{
            "PlainHttp",
            [](LocalHttpsServer&, Updater::Options& options) { options.feedUrl.setScheme(QStringLiteral("http")); },
            "errorWindow", "Only https addresses are used for updates", false},
        OutcomeCase{"RedirectToPlainHttp",
                    [](LocalHttpsServer& server, Updater::Options& options) {
                        // The redirect target is copied from the feed address before that address
                        // is changed to /moved.json. The first request thus goes over https and
                        // passes the scheme check; only the redirect leads to plain http.
                        QUrl plain = options.feedUrl;
                        plain.setScheme(QStringLiteral("http"));
                        server.respond(QStringLiteral("/moved.json"), {302, {}, false, plain.toEncoded()});
                        options.feedUrl = options.feedUrl.resolved(QUrl(QStringLiteral("/moved.json")));
                    },
                    "errorWindow", "The update information could not be loaded", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(UpdaterTest, AVerifiedDownloadIsOpenedAndATamperedOneNever)
{
    auto updater = makeUpdater(options());
    updater->checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.updateWindow() != nullptr; }, 20000));
    EXPECT_FALSE(driver.updateWindow()->testAttribute(Qt::WA_ShowWithoutActivating));
    // A window the user asked for counts as attended to as soon as it is shown, unlike a scheduled
    // one.
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("show 2.0 (beta) manual"), QStringLiteral("attend")}));
    click(driver.updateWindow(), "installButton");
    EXPECT_NE(driver.downloadWindow(), nullptr);
    ASSERT_TRUE(waitForSessionEnd(*updater));
    // The file takes its name from the last part of the download address. The ASSERT also protects
    // the opened.front() call below.
    ASSERT_EQ(opened, QStringList{QDir(downloads.path()).filePath(QStringLiteral("quorbi-2.0.deb"))});
    EXPECT_EQ(openedContent, installer);
    EXPECT_EQ(QFile(opened.front()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(delegate.calls.last(), QStringLiteral("finish"));

    opened.clear();
    // The first download is deleted so that the empty folder expected at the end proves the second
    // one left nothing behind.
    QFile::remove(QDir(downloads.path()).filePath(QStringLiteral("quorbi-2.0.deb")));
    // The feed describes the genuine package while the address serves the altered one of equal
    // length, so the download runs to its end and fails on the checksum.
    serveFeed(server, {release(server, "3.0", "/tampered.deb", installer)});
    updater->checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.updateWindow() != nullptr; }, 20000));
    click(driver.updateWindow(), "installButton");
    ASSERT_TRUE(waitForSessionEnd(*updater));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    ASSERT_NE(driver.messageWindow(), nullptr);
    EXPECT_EQ(
        driver.messageWindow()->text(),
        QStringLiteral("The update was not installed: The download does not match the checksum in the update feed"));
}

TEST_F(UpdaterTest, ASkippedVersionIsNotOfferedAgain)
{
    auto updater = makeUpdater(options());
    updater->checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.updateWindow() != nullptr; }, 20000));
    click(driver.updateWindow(), "skipButton");
    EXPECT_FALSE(updater->sessionInProgress());

    // Even a check the user asks for respects the skip. The feed still offers 2.0, and the
    // remaining 0.5 is too old.
    updater->checkForUpdates();
    ASSERT_TRUE(waitForSessionEnd(*updater));
    EXPECT_EQ(driver.updateWindow(), nullptr);
    ASSERT_NE(driver.messageWindow(), nullptr);
    EXPECT_EQ(driver.messageWindow()->objectName(), QStringLiteral("upToDateWindow"));
}

TEST_F(UpdaterTest, AskingWhileAnUpdateIsShownBringsItForward)
{
    auto updater = makeUpdater(options());
    updater->start();
    scheduler.advance(30s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.updateWindow() != nullptr; }, 20000));
    updater->checkForUpdates();
    // The second request joins the open session instead of loading the feed again, so the count
    // stays at 1. Bringing the window forward is what adds "attend" to the calls.
    EXPECT_EQ(server.requestCount(QStringLiteral("/feed.json")), 1);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("show 2.0 (beta) scheduled"), QStringLiteral("attend")}));
    EXPECT_TRUE(updater->sessionInProgress());
}

} // namespace
