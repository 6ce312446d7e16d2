/*
 * Owns one SQLite connection and turns its result codes into StoreError values. Opening first
 * classifies the path and then hands it to SQLite. After that, prepare and execute are the two
 * ways SQL reaches the handle: lookups step a prepared statement, while schema changes and the
 * version write run as plain text. A message taken from the connection describes its latest failed
 * call, so it is read before anything else uses the handle. A backup opens a second connection
 * with the same timeout and copies pages from this one into it.
 */
#include "platform/store/SqliteDatabase.h"

#include "platform/store/StoreFiles.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorbi::store {

namespace {

// The fifteen characters and the array's own terminator make sixteen bytes, so comparing sixteen
// bytes in hasDatabaseHeader stays inside the array and checks the NUL too.
constexpr char sqliteHeader[] = "SQLite format 3"; // followed by a NUL: 16 bytes

StoreError notARegularFile(const QString& path)
{
    return StoreError{StoreError::Kind::NotADatabase,
                      QStringLiteral("The store path %1 is not a regular file").arg(path)};
}

} // namespace

StoreResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::open(const QString& path, OpenMode mode, int busyTimeoutMs)
{
    // Kept beyond the switch because ReadWriteCreate needs to know whether the file was missing.
    // The unreachable case builds its message from errno, so no call that may change errno belongs
    // between this line and that one.
    const StoreFiles::Kind kind = StoreFiles::kindOf(path);
    switch (kind) {
    case StoreFiles::Kind::missing:
    case StoreFiles::Kind::regularFile:
        break;
    case StoreFiles::Kind::unreachable:
        return StoreError{StoreError::Kind::Unreadable,
                          QStringLiteral("The store path %1 cannot be examined: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    case StoreFiles::Kind::folder:
    case StoreFiles::Kind::danglingLink:
    case StoreFiles::Kind::other:
        return notARegularFile(path);
    }

    int flags = 0;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags = SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags = SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadWriteCreate:
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // SQLite would create the file with the umask's mode (often 0644, readable by every
        // user); the store is the user's alone. SQLite then gives its companions this mode too.
        if (kind == StoreFiles::Kind::missing) {
            // EEXIST is accepted because a file can appear between kindOf and this call, for
            // example when two processes open a new store together; the later one goes on to open
            // what the first one made.
            int number = 0;
            if (!StoreFiles::createExclusive(path, &number) && number != EEXIST)
                return StoreError{StoreError::Kind::Unreadable,
                                  QStringLiteral("The store file %1 could not be created: %2")
                                      .arg(path, QString::fromLocal8Bit(std::strerror(number)))};
        }
        break;
    }
    return openWithFlags(path, flags, busyTimeoutMs);
}

StoreResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::openWithFlags(const QString& path, int flags,
                                                                           int busyTimeoutMs)
{
    sqlite3* db = nullptr;
    const QByteArray encoded = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(encoded.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK || !db) {
        // SQLite usually hands back a handle even when opening fails, and that handle owns the
        // message. The text is therefore copied before the close; without a handle the result code
        // alone supplies it.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return StoreError{StoreError::Kind::Unreadable,
                          QStringLiteral("The store file %1 could not be opened: %2").arg(path, message)};
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Results stay primary codes, so callers can compare with SQLITE_BUSY and need not know
    // variants such as SQLITE_BUSY_SNAPSHOT.
    sqlite3_extended_result_codes(db, 0);
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, path, busyTimeoutMs));
}

bool SqliteDatabase::hasDatabaseHeader(const QString& path)
{
    // Non-blocking, and checked on the open descriptor: a FIFO put at the path would otherwise
    // hold the read until a writer came, which may be never.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status { };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    char head[16];
    // A read may deliver fewer bytes than asked or be interrupted by a signal, so it repeats until
    // sixteen have arrived. With a 10-byte file, got reaches 10, the next read returns 0, and the
    // length check below answers false.
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Nothing read means either an empty file or a failed first read; the size from fstat tells
    // them apart, so a non-empty file that cannot be read is not taken for an empty database.
    if (got == 0)
        return status.st_size == 0;
    return got == sizeof head && std::memcmp(head, sqliteHeader, sizeof head) == 0;
}

QString SqliteDatabase::quoteIdentifier(const QString& identifier)
{
    // The inner quotes are doubled before the outer pair is added, otherwise the outer ones would
    // be doubled as well: a"b becomes "a""b".
    QString quoted = identifier;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

SqliteDatabase::~SqliteDatabase()
{
    // close_v2 still closes when a statement was leaked; plain close would leave the file open.
    sqlite3_close_v2(m_db);
}

bool SqliteDatabase::isReadOnly() const
{
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, so a
    // plain truth test would count -1 as read-only.
    return sqlite3_db_readonly(m_db, "main") == 1;
}

QString SqliteDatabase::lastErrorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

int SqliteDatabase::lastErrorCode() const
{
    return sqlite3_errcode(m_db);
}

// Call this directly after the failing call, before another one on the connection replaces the
// message.
StoreError SqliteDatabase::failure(StoreError::Kind kind, const QString& what) const
{
    // Both texts go into one arg call, which fills the places in a single pass; a "%2" inside the
    // SQL quoted in the first text is then left as it is.
    return StoreError{kind, QStringLiteral("%1: %2").arg(what, lastErrorMessage())};
}

StoreResult<SqliteStatement> SqliteDatabase::prepare(const QString& sql) const
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in the text is compiled, as the tail pointer is not asked for. Text
    // with no statement in it, such as a bare comment, succeeds with a null statement, which
    // isValid reports as false.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return failure(StoreError::Kind::Unreadable, QStringLiteral("Preparing \"%1\" failed").arg(sql));
    }
    return SqliteStatement(statement);
}

StoreResult<void> SqliteDatabase::execute(const QString& sql) const
{
    const QByteArray utf8 = sql.toUtf8();
    char* message = nullptr;
    // Runs each statement of the text in turn and stops at the first error; what earlier ones
    // committed stays. The message is SQLite's own allocation, hence the copy and sqlite3_free
    // below.
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        return StoreError{StoreError::Kind::Unreadable, QStringLiteral("\"%1\" failed: %2").arg(sql, text)};
    }
    return {};
}

StoreResult<QStringList> SqliteDatabase::tableNames() const
{
    // An underscore in LIKE matches any character, so it is escaped: sqlite_sequence is left out,
    // but a table called sqlites stays in the list.
    auto statement = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                            "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    if (!statement)
        return statement.error();
    QStringList names;
    int rc = SQLITE_ROW;
    while ((rc = statement.value().step()) == SQLITE_ROW)
        names << statement.value().columnText(0);
    // The loop also ends on an error, and a partly read list must not pass for the whole one.
    if (rc != SQLITE_DONE)
        return failure(StoreError::Kind::Unreadable, QStringLiteral("Listing the tables of %1 failed").arg(m_path));
    return names;
}

// A query that cannot be prepared or stepped also gives false. The name is compared
// case-sensitively, unlike SQLite's own table lookup.
bool SqliteDatabase::tableExists(const QString& table) const
{
    auto statement = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    if (!statement)
        return false;
    statement.value().bindText(1, table);
    return statement.value().step() == SQLITE_ROW;
}

QStringList SqliteDatabase::columnNames(const QString& table) const
{
    // The table-valued pragma takes the table name as a bound value, so no name can change
    // what the statement does.
    auto statement = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    if (!statement)
        return {};
    statement.value().bindText(1, table);
    QStringList names;
    while (statement.value().step() == SQLITE_ROW) {
        if (!statement.value().isNull(0))
            names << statement.value().columnText(0);
    }
    return names;
}

QList<std::pair<QString, QString>> SqliteDatabase::columnDeclarations(const QString& table) const
{
    // The type comes back as it was declared, VARCHAR(40) for instance, and StoreConnection
    // derives text affinity from it.
    auto statement = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
    if (!statement)
        return {};
    statement.value().bindText(1, table);
    QList<std::pair<QString, QString>> columns;
    while (statement.value().step() == SQLITE_ROW) {
        if (!statement.value().isNull(0))
            columns.append({statement.value().columnText(0), statement.value().columnText(1)});
    }
    return columns;
}

StoreResult<void> SqliteDatabase::addColumn(const QString& table, const QString& column, const QString& sqlType) const
{
    // The type is a keyword list, not an identifier: only the store's own types are allowed.
    static const QStringList knownTypes{QStringLiteral("VARCHAR"), QStringLiteral("INTEGER"), QStringLiteral("FLOAT"),
                                        QStringLiteral("TIMESTAMP"), QStringLiteral("BLOB")};
    // The match is exact, so "varchar" is refused. This check matters because the type enters the
    // SQL unquoted.
    if (!knownTypes.contains(sqlType))
        return StoreError{StoreError::Kind::InvalidSchema, QStringLiteral("Unknown column type %1").arg(sqlType)};
    const QString sql =
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteIdentifier(table), quoteIdentifier(column), sqlType);
    // With no default given, rows already in the table read as NULL in the new column.
    return execute(sql);
}

StoreResult<int> SqliteDatabase::userVersion() const
{
    auto statement = prepare(QStringLiteral("PRAGMA user_version"));
    if (!statement)
        return statement.error();
    if (statement.value().step() != SQLITE_ROW)
        return failure(StoreError::Kind::Unreadable, QStringLiteral("Reading the version of %1 failed").arg(m_path));
    // SQLite keeps this number as a signed 32-bit value, so the cast loses nothing; a new database
    // reads 0.
    return static_cast<int>(statement.value().columnInt64(0));
}

StoreResult<void> SqliteDatabase::setUserVersion(int version) const
{
    // PRAGMA takes no bound parameters; the value is an int formatted here, not outside text.
    return execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

StoreResult<void> SqliteDatabase::backupTo(const QString& destination) const
{
    // Made here, exclusively and without following a link, so the copy can neither overwrite
    // nor write through anything already at the destination, and a failure removes only it.
    int number = 0;
    // The identity is kept for the failure paths, where removeIfSame compares it with whatever
    // then stands at the path.
    const std::optional<StoreFiles::Identity> created = StoreFiles::createExclusive(destination, &number);
    if (!created) {
        if (number == EEXIST)
            return StoreError{StoreError::Kind::BackupFailed,
                              QStringLiteral("The backup destination %1 already exists").arg(destination)};
        return StoreError{StoreError::Kind::BackupFailed,
                          QStringLiteral("The backup destination %1 could not be created: %2")
                              .arg(destination, QString::fromLocal8Bit(std::strerror(number)))};
    }
    // There is no create flag: the empty file made above must still be there, and SQLite accepts
    // an empty file as an empty database.
    auto target = openWithFlags(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, m_busyTimeoutMs);
    if (!target) {
        StoreFiles::removeIfSame(destination, *created);
        return StoreError{StoreError::Kind::BackupFailed, target.error().description};
    }

    sqlite3* dest = target.value()->handle();
    // The destination comes first, and errors from this call are recorded on it, not on the
    // source.
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", m_db, "main");
    if (!backup) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(dest));
        // Closes the copy before its file is removed; the message was taken first because it
        // belongs to this connection.
        target.value().reset();
        StoreFiles::removeIfSame(destination, *created);
        return StoreError{StoreError::Kind::BackupFailed,
                          QStringLiteral("Copying the store to %1 failed: %2").arg(destination, message)};
    }
    // One step copies every page; the busy timeout of both connections covers a writer that
    // holds the source for a moment.
    const int rc = sqlite3_backup_step(backup, -1);
    // Finishing releases the backup object and has to come before the destination closes, whether
    // or not the step succeeded. The step's own code decides the outcome.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errstr(rc));
        target.value().reset();
        StoreFiles::removeIfSame(destination, *created);
        return StoreError{StoreError::Kind::BackupFailed,
                          QStringLiteral("Copying the store to %1 failed: %2").arg(destination, message)};
    }
    return {};
}

} // namespace quorbi::store
