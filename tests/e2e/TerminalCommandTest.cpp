// A terminal command run in a real terminal: xterm on the test X server runs the script from
// the runtime folder, and closes by itself because its SHELL ends at once.
#include "platform/workspace/AppResolver.h"
#include "services/TerminalLaunchService.h"

#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace quorbi;

TEST(TerminalCommand, XtermRunsTheCommandFromAPrivateScript)
{
    const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
    QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
    // The space in the folder name puts one in each path below, so a path left unquoted on the way
    // to the shell would split.
    QTemporaryDir root(QDir::tempPath() + "/quorbi xterm-XXXXXX");
    const QString runtime = root.path() + "/runtime";
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Set before the launch, since a child process inherits the environment as it stands when it
    // starts.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("DISPLAY", display);
    qputenv("SHELL", "/bin/true");

    const QString marker = root.path() + "/ran";
    const QString pidFile = root.path() + "/terminal.pid";
    // The process id is written first, so once the marker exists the id is already on disk.
    const QString command = QStringLiteral("echo $PPID > '%1'; echo \"it ran\" > '%2'").arg(pidFile, marker);

    TerminalLaunchService terminals(std::make_shared<workspace::AppResolver>());
    ASSERT_TRUE(terminals.runCommand(command, std::nullopt));
    // The result is kept and asserted only after the clean-up, because a failed ASSERT returns at
    // once.
    const bool ran = QTest::qWaitFor([&] { return QFile::exists(marker); }, 30000);

    // Whatever happened, no terminal stays behind.
    QFile pid(pidFile);
    if (pid.open(QIODevice::ReadOnly)) {
        const qint64 terminalPid = pid.readAll().trimmed().toLongLong();
        // Empty or unreadable text converts to 0, and kill with 0 would signal the test's own
        // process group.
        if (terminalPid > 1)
            ::kill(static_cast<pid_t>(terminalPid), SIGTERM);
    }
    ASSERT_TRUE(ran) << "the command did not run";
    QFile result(marker);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("it ran\n"));

    const QStringList scripts = QDir(runtime).entryList({"quorbi-*.command"}, QDir::Files);
    ASSERT_EQ(scripts.size(), 1);
    struct stat status { };
    ASSERT_EQ(stat(QFile::encodeName(runtime + "/" + scripts.first()).constData(), &status), 0);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so those must be
    // clear too.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}
