/*
 * Builds an executable script around a command and returns its path. write() asks folder() for a
 * private place, creates a uniquely named file there, fixes its mode and then writes the text in
 * full. A failing system call ends the work with a description made from its errno, and the
 * descriptor is closed on the way out.
 */
#include "services/CommandScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorbi {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The private folder under the temporary folder, made if missing and checked either way.
CommandScript::PathResult privateTemporaryFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/quorbi-") + QString::number(getuid());
    const QByteArray encoded = QFile::encodeName(path);
    // An existing entry is not an error here, because the checks below judge whatever stands at
    // the path, whether new or old.
    if (mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return CommandScript::Failure{QStringLiteral("Cannot create %1: %2").arg(path, systemError(errno))};
    struct stat status { };
    // lstat looks at the entry itself, so a symbolic link fails the folder test below instead of
    // being followed to its target.
    if (lstat(encoded.constData(), &status) != 0)
        return CommandScript::Failure{QStringLiteral("Cannot inspect %1: %2").arg(path, systemError(errno))};
    if (!S_ISDIR(status.st_mode))
        return CommandScript::Failure{QStringLiteral("%1 is not a folder").arg(path)};
    if (status.st_uid != getuid())
        return CommandScript::Failure{QStringLiteral("%1 belongs to another user").arg(path)};
    // The mask keeps the set-id and sticky bits as well as the permissions, so the match is exact:
    // 0755 is refused and reported as "755", and 01700 is refused too.
    if ((status.st_mode & 07777) != 0700)
        return CommandScript::Failure{QStringLiteral("%1 is open to other users (mode %2)")
                                          .arg(path, QString::number(status.st_mode & 07777, 8))};
    return path;
}

} // namespace

QString CommandScript::loginShell()
{
    // The entry points into storage the C library reuses, so the shell is copied into a QString at
    // once. An empty shell field counts as none.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_shell && *entry->pw_shell)
        return QFile::decodeName(entry->pw_shell);
    return QStringLiteral("/bin/sh");
}

// The command is inserted without quoting, so it may span several lines. One that runs exit itself
// ends the script before the final exec.
QString CommandScript::contents(const QString& command)
{
    return QStringLiteral("#!") + loginShell() + QStringLiteral(" -i\nclear\n") + command
        + QStringLiteral("\nexec $SHELL\n");
}

CommandScript::PathResult CommandScript::folder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return privateTemporaryFolder();
}

CommandScript::PathResult CommandScript::write(const QString& command)
{
    const auto where = folder();
    if (!where)
        return where.error();
    const QString path = where.value() + QStringLiteral("/quorbi-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".command");
    const QByteArray encoded = QFile::encodeName(path);
    // O_EXCL makes an existing name an error instead of reusing it, and O_CLOEXEC keeps the
    // descriptor out of programs this process starts.
    const int fd = open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0)
        return CommandScript::Failure{QStringLiteral("Cannot create %1: %2").arg(path, systemError(errno))};
    // The mode is set on the open file, so the umask cannot take the owner's bits away.
    if (fchmod(fd, 0700) != 0) {
        // Saved first because close() may overwrite errno.
        const int error = errno;
        close(fd);
        return CommandScript::Failure{QStringLiteral("Cannot set the mode of %1: %2").arg(path, systemError(error))};
    }
    const QByteArray bytes = contents(command).toUtf8();
    qsizetype written = 0;
    while (written < bytes.size()) {
        // The leading :: picks the system call over this class's own write(). It may take fewer
        // bytes than offered: if 60 of 100 are taken, the next turn offers the remaining 40.
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of zero also ends the loop, which would otherwise repeat without progress.
        if (n <= 0) {
            const int error = errno;
            close(fd);
            return CommandScript::Failure{QStringLiteral("Cannot write %1: %2").arg(path, systemError(error))};
        }
        written += n;
    }
    // Some file systems report a write failure only at close, so the path is not returned until
    // this succeeds.
    if (close(fd) != 0)
        return CommandScript::Failure{QStringLiteral("Cannot write %1: %2").arg(path, systemError(errno))};
    return path;
}

} // namespace quorbi
