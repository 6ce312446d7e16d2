#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

namespace quorbi::store {

// The file-system steps around a store file that SQLite does not take for us. A store holds
// the user's commands, addresses and icons, so whatever is created here is private to the
// user: folders 0700, files 0600 (SQLite gives a store's -wal, -shm and -journal the store's
// own mode). Whatever already exists keeps its mode.
class StoreFiles {
public:
    enum class Kind {
        missing, // nothing at the path
        regularFile, // a regular file, or a symbolic link to one
        folder, // a folder, or a symbolic link to one
        danglingLink, // a symbolic link to nothing
        other, // a FIFO, socket or device (directly or behind a link)
        unreachable, // cannot be examined (a folder on the way may not be searched)
    };

    // A file as the file system knows it, to tell later whether the path still names it.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
    };

    // What is at `path`, a symbolic link followed.
    static Kind kindOf(const QString& path);

    // Creates `folder` and each missing folder above it with mode 0700. True when it exists
    // as a folder afterwards; on failure `error` (when given) tells why.
    static bool makePrivateFolder(const QString& folder, QString* error = nullptr);

    // Creates a new empty file 0600 at `path`: fails when anything is there already, a
    // symbolic link included (never followed). On failure `errorNumber` holds errno.
    static std::optional<Identity> createExclusive(const QString& path, int* errorNumber = nullptr);

    // Removes `path` only while it is still the file `identity` names, so a failed copy never
    // deletes a file somebody else put there.
    static bool removeIfSame(const QString& path, const Identity& identity);
};

} // namespace quorbi::store
