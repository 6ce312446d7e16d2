// Launching through GIO and QProcess with recording entries: the arguments that arrive, the
// default handlers, late failures, and the environment the programs get.
#include "platform/workspace/Launcher.h"
#include "platform/workspace/AppResolver.h"

#include "support/DesktopFixture.h"
#include "support/TestServices.h"
#include "support/WorkspaceFixture.h"

#include "QtPrinters.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using namespace quorbi;
using quorbi::workspace::AppResolver;
using quorbi::workspace::DesktopEntry;
using quorbi::workspace::Launcher;

namespace {

// Starts programs through one Launcher and judges a launch by what the started program recorded,
// next to what the launcher itself returned. An entry id goes through the resolver to a
// DesktopEntry, the launcher starts it, and the test waits for a record under the program's name
// before it compares the arguments and whether DATABASE_URL was seen. Records live outside the
// fixture object, so they are cleared before a test body runs. Failures come in two ways: refused
// at once in the return value, or later through a callback that needs the event loop to turn.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORBI_REQUIRE_SERVICE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "The private session bus");
        workspaceFixture();
        // Several tests record under "firefox" and read the first record; one left from an earlier
        // test would be taken for their own.
        DesktopFixture::clearRecords();
    }

    DesktopEntry entry(const QString& id) const
    {
        const auto found = resolver.resolve(id);
        // An unknown id fails the test but does not stop it, as ASSERT cannot be used in a
        // function that returns a value; the caller goes on with an empty entry.
        EXPECT_TRUE(found) << id.toStdString();
        return found.value_or(DesktopEntry{});
    }

    AppResolver resolver;
    Launcher launcher;
};

} // namespace

TEST_F(LauncherTest, QtRunsTheGLibMainContextThatAsynchronousOpensReportThrough)
{
    // Qt has more than one dispatcher built on GLib, so a part of the class name is matched. With
    // any other kind, Qt's loop would not serve the callbacks GIO queues on the main context.
    const char* dispatcher = QAbstractEventDispatcher::instance()->metaObject()->className();
    EXPECT_TRUE(QByteArray(dispatcher).contains("Glib")) << dispatcher;
}

TEST_F(LauncherTest, AnEntryStartsWithoutFilesAndWithoutTheDatabaseAddress)
{
    // With the variable unset here, sawDatabaseUrl would be false whatever the launcher did.
    ASSERT_FALSE(qgetenv("DATABASE_URL").isEmpty()) << "the test's environment sets it";
    EXPECT_TRUE(launcher.launch(entry(QStringLiteral("org.mozilla.firefox"))));
    // This has to be an ASSERT: first() below must not be called on an empty list.
    ASSERT_TRUE(DesktopFixture::waitForRecords(QStringLiteral("firefox")));
    const auto record = DesktopFixture::records(QStringLiteral("firefox")).first();
    EXPECT_EQ(record.arguments, QStringList());
    EXPECT_FALSE(record.sawDatabaseUrl);
    EXPECT_FALSE(qgetenv("DATABASE_URL").isEmpty()) << "our own process keeps it";
}

TEST_F(LauncherTest, AddressesAndFoldersOpenInTheirDefaultHandlers)
{
    // Stays alive to the end of the test, so the folder still exists while its handler starts.
    QTemporaryDir folder;
    const QString folderUri = QUrl::fromLocalFile(folder.path()).toString();
    EXPECT_TRUE(launcher.openUri(QStringLiteral("https://example.com/path?q=1")));
    EXPECT_TRUE(launcher.openUri(folderUri));
    // The two handlers start independently; waiting for them by name makes their order irrelevant.
    ASSERT_TRUE(DesktopFixture::waitForRecords(QStringLiteral("firefox")));
    ASSERT_TRUE(DesktopFixture::waitForRecords(QStringLiteral("files")));
    EXPECT_EQ(DesktopFixture::records(QStringLiteral("firefox")).first().arguments,
              QStringList{"https://example.com/path?q=1"});
    const auto files = DesktopFixture::records(QStringLiteral("files")).first();
    ASSERT_EQ(files.arguments.size(), 1);
    // GIO hands a local file over as a path where it can, even for %U.
    const QString opened = files.arguments.first();
    EXPECT_EQ(opened.startsWith(QLatin1String("file:")) ? QUrl(opened).toLocalFile() : opened, folder.path());
    EXPECT_FALSE(files.sawDatabaseUrl);

    const auto unhandled = launcher.openUri(QStringLiteral("quorbi-unknown-scheme://x"));
    ASSERT_FALSE(unhandled);
    EXPECT_FALSE(unhandled.error().isEmpty());
}

TEST_F(LauncherTest, OpeningWithAnEntryIsAsynchronousAndALateFailureArrivesOnTheGuiThread)
{
    // Both addresses must arrive in one record and in the order given, so a single process gets
    // them. The callback turns any error reported meanwhile into a test failure.
    const auto opened =
        launcher.openUrisWith(entry(QStringLiteral("firefox-esr")),
                              {QStringLiteral("https://a.example"), QStringLiteral("https://b.example")}, nullptr,
                              [](const QString& error) { ADD_FAILURE() << error.toStdString(); });
    EXPECT_TRUE(opened);
    ASSERT_TRUE(DesktopFixture::waitForRecords(QStringLiteral("firefox")));
    const auto record = DesktopFixture::records(QStringLiteral("firefox")).first();
    EXPECT_EQ(record.arguments, (QStringList{"https://a.example", "https://b.example"}));
    EXPECT_FALSE(record.sawDatabaseUrl);

    QObject receiver;
    QString failure;
    Qt::HANDLE failureThread = nullptr;
    // The call succeeds although the entry's program cannot be run; the error reaches the callback
    // only later.
    EXPECT_TRUE(launcher.openUrisWith(entry(QStringLiteral("org.example.Broken")),
                                      {QStringLiteral("https://c.example")}, &receiver, [&](const QString& error) {
                                          // The wait below ends on a non-empty text, so an error
                                          // without a message gets a substitute.
                                          failure = error.isEmpty() ? QStringLiteral("(empty)") : error;
                                          failureThread = QThread::currentThreadId();
                                      }));
    EXPECT_TRUE(failure.isEmpty()) << "the failure is not known at once";
    // qWaitFor processes events, which lets the callback run, and returns as soon as the text is
    // there; 20 seconds is only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failure.isEmpty(); }, 20000));
    EXPECT_EQ(failureThread, QThread::currentThreadId());

    // Declared outside the block, so that a wrong late call would still write to a live variable.
    bool called = false;
    {
        // Destroyed at the end of the block, before the test processes events again, so the
        // failure finds its receiver gone.
        QObject gone;
        EXPECT_TRUE(launcher.openUrisWith(entry(QStringLiteral("org.example.Broken")),
                                          {QStringLiteral("https://d.example")}, &gone,
                                          [&](const QString&) { called = true; }));
    }
    // That a call does not happen cannot be waited for. A second failing open, started later with
    // a living receiver, serves as the marker: once its error has arrived, the earlier one has had
    // its chance.
    bool second = false;
    EXPECT_TRUE(launcher.openUrisWith(entry(QStringLiteral("org.example.Broken")),
                                      {QStringLiteral("https://e.example")}, &receiver,
                                      [&](const QString&) { second = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second; }, 20000));
    EXPECT_FALSE(called) << "a receiver that is gone is not called";
}

TEST_F(LauncherTest, AnAddressThatReadsAsAnOptionIsNeverHandedToAProgram)
{
    for (const QString& uri : {QStringLiteral("--new-instance"), QStringLiteral("-remote")}) {
        // One bad address among good ones refuses the whole launch, and the error names the bad
        // one.
        const auto withEntry = launcher.openUrisWith(entry(QStringLiteral("firefox-esr")),
                                                     {QStringLiteral("https://a.example"), uri}, nullptr, nullptr);
        ASSERT_FALSE(withEntry) << uri.toStdString();
        EXPECT_TRUE(withEntry.error().contains(uri));
        EXPECT_FALSE(launcher.openUri(uri)) << uri.toStdString();
    }
    // Nothing was started: a later, sound open is the first record.
    EXPECT_TRUE(launcher.openUrisWith(entry(QStringLiteral("firefox-esr")), {QStringLiteral("https://b.example")},
                                      nullptr, nullptr));
    ASSERT_TRUE(DesktopFixture::waitForRecords(QStringLiteral("firefox")));
    EXPECT_EQ(DesktopFixture::records(QStringLiteral("firefox")).first().arguments, QStringList{"https://b.example"});
}

TEST_F(LauncherTest, AProgramGetsItsArgumentVectorVerbatim)
{
    // A shell would split at the blanks, drop the quotes, cut at the semicolon and run the
    // substitution, which would create the file checked for below. The empty last argument must
    // survive too.
    const QStringList tricky{
        "with blanks", "\"quoted\"", "semi;colon", "$(touch /tmp/quorbi-never)", "line\nbreak", ""};
    // The first element is the program to run, the second the name its records go under; that name
    // is not among the recorded arguments.
    EXPECT_TRUE(launcher.startProgram(QStringList{DesktopFixture::recorderPath(), "program"} + tricky));
    ASSERT_TRUE(DesktopFixture::waitForRecords(QStringLiteral("program")));
    const auto record = DesktopFixture::records(QStringLiteral("program")).first();
    EXPECT_EQ(record.arguments, tricky);
    EXPECT_FALSE(record.sawDatabaseUrl);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/quorbi-never")));

    // Three refusals reported at once: a name that is not found, a list without a program, and a
    // relative path.
    EXPECT_FALSE(launcher.startProgram({QStringLiteral("quorbi-no-such-program")}));
    EXPECT_FALSE(launcher.startProgram({}));
    EXPECT_FALSE(launcher.startProgram({QStringLiteral("relative/path")}));
    // Asks for the environment directly, without starting a program.
    EXPECT_FALSE(Launcher::launchEnvironment().contains(QStringLiteral("DATABASE_URL")));
}
