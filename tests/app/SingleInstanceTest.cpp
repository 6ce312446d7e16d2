// One running program per user: two instances over one runtime folder, in this process and in
// a separate one, a holder that died, and folders that must not be used.
#include "app/SingleInstance.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorbi;

namespace {

// `lstat` looks at a link itself, not at its target. The mask drops the file type and keeps the
// permission bits, so a private folder gives 0700; a failed call gives 0, which matches no
// expected mode.
mode_t modeOf(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Runs the later instance's start() off the GUI thread, so the first one can answer meanwhile.
std::future<SingleInstance::Outcome> startElsewhere(SingleInstance& later, int timeoutMs)
{
    // `later` is held by reference and must outlive the future. `start()` blocks its thread until
    // it has an answer, which an instance on the GUI thread can give only while its events run.
    return std::async(std::launch::async, [&later, timeoutMs] { return later.start(timeoutMs); });
}

// Runs the event loop until the later instance has its answer (a failure guard: the request
// itself gives up after its own timeout).
SingleInstance::Outcome waitFor(std::future<SingleInstance::Outcome>& outcome)
{
    // The zero wait merely polls; the time goes into handling events, which is where the first
    // instance answers.
    while (outcome.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return outcome.get();
}

} // namespace

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // Just a path: the folder is not created here, so a test can let the instance make it or
        // put something else there first.
        folder = runtime.filePath("quorbi");
    }

    QTemporaryDir runtime;
    QString folder;
};

TEST_F(SingleInstanceTest, TheFirstTakesAPrivateFolderLockAndSocket)
{
    SingleInstance first(folder);

    ASSERT_EQ(first.start(), SingleInstance::Outcome::primary) << first.errorString().toStdString();

    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(QFileInfo::exists(first.lockPath()));
    EXPECT_EQ(QFileInfo(first.socketPath()).absolutePath(), folder);
    EXPECT_TRUE(QFileInfo::exists(first.socketPath()));
}

TEST_F(SingleInstanceTest, ARequestMadeWhileTheFirstIsStillStartingIsAnsweredOnceItIsReady)
{
    SingleInstance first(folder);
    ASSERT_EQ(first.start(), SingleInstance::Outcome::primary);
    // From here to `startAnswering()` the first instance holds the socket but leaves requests
    // open.
    QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
    auto* server = first.findChild<QLocalServer*>();
    ASSERT_NE(server, nullptr);
    // Set up before the second instance starts, or its connection could be missed.
    QSignalSpy connected(server, &QLocalServer::newConnection);

    SingleInstance second(folder);
    auto outcome = startElsewhere(second, 30000);
    // Once the connection has arrived, a reopen count of 0 means the request is being held back,
    // not that it is still on its way.
    ASSERT_TRUE(connected.wait(30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(reopened.size(), 0);

    first.startAnswering();

    EXPECT_EQ(waitFor(outcome), SingleInstance::Outcome::answered);
    EXPECT_EQ(reopened.size(), 1);
}

TEST_F(SingleInstanceTest, AFirstThatNeverAnswersLeavesTheSecondWithTheMessage)
{
    SingleInstance first(folder);
    ASSERT_EQ(first.start(), SingleInstance::Outcome::primary);

    SingleInstance second(folder);
    // Called on this thread: no answer is expected, so nothing needs the event loop meanwhile, and
    // the short timeout keeps the test quick.
    EXPECT_EQ(second.start(200), SingleInstance::Outcome::noAnswer);

    EXPECT_EQ(second.errorString(), "Quorbi is already running but did not answer");
    EXPECT_EQ(SingleInstance::noAnswerMessage(), "Quorbi is already running but did not answer");
}

TEST_F(SingleInstanceTest, AnotherProcessAnswersAndADeadOneIsTakenOver)
{
    QProcess holder;
    // The build supplies the path of the helper program as a macro.
    holder.setProgram(QStringLiteral(QUORBI_SINGLE_INSTANCE_HOLDER));
    holder.setArguments({folder});
    holder.start();
    ASSERT_TRUE(holder.waitForStarted(30000));
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    // The helper prints this after `startAnswering()`, so a request made from now on is answered.
    ASSERT_EQ(holder.readLine(), "primary\n");

    {
        SingleInstance second(folder);
        // The holder has an event loop in its own process, so this call may block the thread.
        EXPECT_EQ(second.start(), SingleInstance::Outcome::answered) << second.errorString().toStdString();
        ASSERT_TRUE(holder.waitForReadyRead(30000));
        EXPECT_EQ(holder.readLine(), "reopen\n");
    }

    // Killed as a crash ends it: its lock and socket stay behind.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(30000));
    // The takeover below proves something only if the dead process really left its files, hence
    // the asserts.
    ASSERT_TRUE(QFileInfo::exists(folder + "/quorbi.lock"));
    ASSERT_TRUE(QFileInfo::exists(folder + "/quorbi.socket"));

    SingleInstance next(folder);
    ASSERT_EQ(next.start(), SingleInstance::Outcome::primary) << next.errorString().toStdString();
    next.startAnswering();
    SingleInstance later(folder);
    // Unlike the holder, `next` lives on this thread, so the request has to come from another one.
    auto outcome = startElsewhere(later, 30000);
    EXPECT_EQ(waitFor(outcome), SingleInstance::Outcome::answered);
}

TEST_F(SingleInstanceTest, FoldersThatAreNotOursAreRefused)
{
    // A link, even to a folder of our own, could be redirected anywhere.
    const QString real = runtime.filePath("real");
    ASSERT_TRUE(QDir().mkpath(real));
    // The link sits where the instance expects its folder, and its target is a proper folder, so
    // the link alone is the cause of the refusal.
    ASSERT_TRUE(QFile::link(real, folder));
    SingleInstance linked(folder);
    EXPECT_EQ(linked.start(), SingleInstance::Outcome::failed);
    EXPECT_TRUE(linked.errorString().contains("is not a folder")) << linked.errorString().toStdString();

    // The link has been checked by now; skipping leaves out just the part about a foreign owner.
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QString foreign = runtime.filePath("foreign");
    ASSERT_TRUE(QDir().mkpath(foreign));
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    SingleInstance other(foreign);
    EXPECT_EQ(other.start(), SingleInstance::Outcome::failed);
    EXPECT_TRUE(other.errorString().contains("belongs to another user")) << other.errorString().toStdString();
    // The owner is checked before the lock is made, so nothing is left in the other user's folder.
    EXPECT_FALSE(QFileInfo::exists(foreign + "/quorbi.lock"));
}

TEST_F(SingleInstanceTest, AnOwnFolderOpenToOthersIsMadePrivate)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // Set explicitly, because the mode `mkpath` gives depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    SingleInstance first(folder);

    ASSERT_EQ(first.start(), SingleInstance::Outcome::primary);

    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(SingleInstanceFolder, RuntimeFolderOrAPerUserTemporaryOne)
{
    // A null array means the variable was unset, an empty one that it was set to nothing; the end
    // of the test restores it only in the second case or when it had a value.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(SingleInstance::defaultFolder(), "/run/user/4242/quorbi");
    qunsetenv("XDG_RUNTIME_DIR");
    // Without a runtime folder the user id is part of the name, so users sharing one temporary
    // folder get different paths.
    EXPECT_EQ(SingleInstance::defaultFolder(), QDir::tempPath() + "/quorbi-" + QString::number(::getuid()));
    if (!saved.isNull())
        qputenv("XDG_RUNTIME_DIR", saved);
}
