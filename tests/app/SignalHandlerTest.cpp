// SIGTERM and SIGINT through the self-pipe: they end the event loop, and during a start-up alert
// they decline it and the store stays as it was.
#include "LadderStore.h"

#include "app/SignalHandler.h"
#include "app/StartupLadder.h"
#include "components/AlertPresenter.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

using namespace quorbi;

namespace {

// Runs in a child of its own (the death-test runner), since quitting ends every event loop of
// the process for good.
[[noreturn]] void quitOnSignal(int signalNumber)
{
    // The exit status tells the parent what happened: 3 if the handler could not be set up, 4 if
    // the loop ended with a failure or another signal number was reported, 0 if all went well.
    SignalHandler handler;
    if (!handler.isActive())
        std::_Exit(3);
    int received = 0;
    QObject::connect(&handler, &SignalHandler::terminationRequested, [&](int number) { received = number; });
    // A zero timer fires once the loop runs, so the signal cannot arrive before `exec()`.
    QTimer::singleShot(0, [signalNumber] { ::kill(::getpid(), signalNumber); });
    const int status = QApplication::exec();
    std::_Exit(status == 0 && received == signalNumber ? 0 : 4);
}

} // namespace

TEST(SignalHandlerDeathTest, SigtermEndsTheEventLoopWithSuccess)
{
    // The child starts the test binary afresh, so the quit it performs cannot touch the loops of
    // later tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitOnSignal(SIGTERM), ::testing::ExitedWithCode(0), "");
}

TEST(SignalHandlerDeathTest, SigintEndsTheEventLoopWithSuccess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitOnSignal(SIGINT), ::testing::ExitedWithCode(0), "");
}

TEST(SignalHandler, ASignalDuringTheRecoveryAlertDeclinesItAndTheStoreStays)
{
    QTemporaryDir root;
    const QString folder = root.filePath("quorbi");
    const QString storePath = folder + "/default.store";
    ASSERT_TRUE(QDir().mkpath(folder));
    ladder::writeStore(storePath, {"Files"});
    // The changed version makes the ladder ask about recovery. The temporary connection closes at
    // the end of this statement, so the bytes read next are those of a closed file.
    ladder::Sql(storePath).exec("PRAGMA user_version = 16");
    const QByteArray before = ladder::bytesOf(storePath);

    AlertPresenter alerts;
    SignalHandler handler;
    ASSERT_TRUE(handler.isActive());
    handler.setAlertsToDecline(&alerts);
    QSignalSpy requested(&handler, &SignalHandler::terminationRequested);
    bool alertShown = false;
    // Nothing runs this until the alert spins its own event loop inside `createModelContainer()`,
    // so the signal finds the dialog open.
    QTimer::singleShot(0, [&] {
        alertShown = !alerts.openDialogs().isEmpty();
        ::kill(::getpid(), SIGTERM);
    });
    // This local does not hide the `ladder` namespace below, as a name before `::` is looked up
    // among namespaces and types alone.
    StartupLadder ladder(storePath, alerts);

    auto opened = ladder.createModelContainer();

    EXPECT_TRUE(alertShown);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "Database recovery declined by user");
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.first().first().toInt(), SIGTERM);
    EXPECT_EQ(ladder::bytesOf(storePath), before);
    EXPECT_FALSE(QFile::exists(storePath + "-wal"));
    EXPECT_FALSE(QFile::exists(storePath + "-shm"));
    // Declining comes before any backup is made, so the folder holds none.
    EXPECT_EQ(QDir(folder).entryList({"quorbi-backup-*"}, QDir::Files), QStringList());
}

TEST(SignalHandler, OneHandlerAtATimeAndTheFormerDispositionComesBack)
{
    struct sigaction before { };
    // With a null new action `sigaction` just reads the current one.
    sigaction(SIGTERM, nullptr, &before);
    {
        SignalHandler first;
        EXPECT_TRUE(first.isActive());
        SignalHandler second;
        EXPECT_FALSE(second.isActive());
    }
    struct sigaction after { };
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // Both handlers are gone by now, so the place is free again.
    SignalHandler again;
    EXPECT_TRUE(again.isActive());
}
