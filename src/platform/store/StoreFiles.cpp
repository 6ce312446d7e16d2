/*
 * Examines and changes the file system through POSIX calls, whose errno, modes and inode numbers
 * it needs. The folder code classifies a path first and acts on the answer, making parents before
 * children. The file code works as a pair: creation hands out a device and inode number, and
 * removal compares them with what the path names by then. Nothing is kept between calls.
 */
#include "platform/store/StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorbi::store {

namespace {

QString errnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

StoreFiles::Kind StoreFiles::kindOf(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status { };
    if (::stat(encoded.constData(), &status) == 0) {
        if (S_ISREG(status.st_mode))
            return Kind::regularFile;
        if (S_ISDIR(status.st_mode))
            return Kind::folder;
        return Kind::other;
    }
    const int error = errno;
    // stat follows links, so ENOENT means either that nothing is there or that a link's target is
    // gone. lstat looks at the link itself and tells the two apart.
    if (error == ENOENT) {
        struct stat link { };
        if (::lstat(encoded.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return Kind::danglingLink;
        return Kind::missing;
    }
    if (error == ENOTDIR)
        return Kind::missing;
    // A loop of links leads nowhere, as a link to nothing does.
    return error == ELOOP ? Kind::danglingLink : Kind::unreachable;
}

bool StoreFiles::makePrivateFolder(const QString& folder, QString* error)
{
    // Cleaning drops a trailing slash, which would spoil the parent step below:
    // QFileInfo("/a/b/").path() is "/a/b", not "/a".
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const Kind kind = kindOf(path);
    const int examined = errno;
    switch (kind) {
    case Kind::folder:
        return true;
    case Kind::missing:
        break;
    case Kind::unreachable:
        if (error)
            *error = QStringLiteral("%1 cannot be examined: %2").arg(path, errnoText(examined));
        return false;
    case Kind::regularFile:
    case Kind::danglingLink:
    case Kind::other:
        if (error)
            *error = QStringLiteral("%1 exists and is not a folder").arg(path);
        return false;
    }
    const QString parent = QFileInfo(path).path();
    // With only "/a" present, "/a/b/c" recurses to "/a", then makes b and c on the way back. A
    // regular file in the way ends the recursion with an error that names that file, not the
    // folder asked for.
    if (parent != path && !makePrivateFolder(parent, error))
        return false;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return true;
    // Saved first, because the system calls in kindOf can overwrite errno.
    const int number = errno;
    // Somebody else made it in the meantime: as good, as long as it is a folder.
    if (number == EEXIST && kindOf(path) == Kind::folder)
        return true;
    if (error)
        *error = QStringLiteral("%1 could not be created: %2").arg(path, errnoText(number));
    return false;
}

std::optional<StoreFiles::Identity> StoreFiles::createExclusive(const QString& path, int* errorNumber)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errorNumber)
            *errorNumber = errno;
        return std::nullopt;
    }
    struct stat status { };
    // Asking the descriptor rather than the path identifies the file just created, even if the
    // path names another one by now.
    const bool known = ::fstat(fd, &status) == 0;
    const int statError = errno;
    ::close(fd);
    if (!known) {
        ::unlink(QFile::encodeName(path).constData());
        if (errorNumber)
            *errorNumber = statError;
        return std::nullopt;
    }
    return Identity{status.st_dev, status.st_ino};
}

bool StoreFiles::removeIfSame(const QString& path, const Identity& identity)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status { };
    // lstat keeps a link to the file from passing as the file. Inode numbers are unique only
    // within one file system, hence the device check.
    if (::lstat(encoded.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_dev != identity.device
        || status.st_ino != identity.inode)
        return false;
    return ::unlink(encoded.constData()) == 0;
}

} // namespace quorbi::store
