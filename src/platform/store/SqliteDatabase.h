#pragma once

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreOpenOptions.h"
#include "platform/store/StoreResult.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

struct sqlite3;

namespace quorbi::store {

// One SQLite connection, closed when it goes. Besides carrying the store itself, it is the
// raw access the store repair uses before the store is opened: list tables and columns, add a
// column. Identifiers are always quoted and values always bound.
class SqliteDatabase {
public:
    enum class OpenMode {
        ReadOnly, // SQLITE_OPEN_READONLY: nothing is ever written
        ReadWrite, // the file must exist; nothing new is created
        ReadWriteCreate, // creates an empty file when there is none
    };

    // Opens `path` with the busy timeout set (how long a statement waits for another
    // connection's lock before it fails). Opening reads nothing yet: a file that is not a
    // database only fails at the first statement (see hasDatabaseHeader). Anything at `path`
    // that is not a regular file (after following a symbolic link), or a symbolic link to
    // nothing, is refused as NotADatabase before SQLite touches it: a FIFO would block the
    // first read forever. ReadWriteCreate makes a missing file itself, with mode 0600.
    static StoreResult<std::unique_ptr<SqliteDatabase>>
    open(const QString& path, OpenMode mode, int busyTimeoutMs = StoreOpenOptions::defaultBusyTimeoutMs);

    // Whether `path` is a regular file that starts with the SQLite file header. An empty file
    // counts as a database (SQLite treats it as an empty one); a missing or unreadable file,
    // and anything that is not a regular file, do not. Never blocks on a FIFO.
    static bool hasDatabaseHeader(const QString& path);

    // "name" with embedded quotes doubled, for identifiers taken from schema descriptions.
    static QString quoteIdentifier(const QString& identifier);

    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    // True when the connection cannot write (opened read-only, or the file is not writable).
    bool isReadOnly() const;

    StoreResult<SqliteStatement> prepare(const QString& sql) const;
    // Runs SQL without parameters (DDL, transaction control, pragmas).
    StoreResult<void> execute(const QString& sql) const;

    QString lastErrorMessage() const;
    int lastErrorCode() const;

    // Names of the database's own tables (SQLite's internal tables left out), in name order.
    StoreResult<QStringList> tableNames() const;
    bool tableExists(const QString& table) const;
    // The table's column names in declaration order; empty when the table does not exist or
    // its columns cannot be read.
    QStringList columnNames(const QString& table) const;
    // The table's columns as (name, declared type) pairs in declaration order; the declared
    // type is empty for a column declared without one. Empty when the table does not exist.
    QList<std::pair<QString, QString>> columnDeclarations(const QString& table) const;
    // ALTER TABLE "table" ADD COLUMN "column" sqlType, as one statement that commits by itself.
    StoreResult<void> addColumn(const QString& table, const QString& column, const QString& sqlType) const;

    StoreResult<int> userVersion() const;
    StoreResult<void> setUserVersion(int version) const;

    // Copies the whole database, with whatever its write-ahead log holds, to a new file at
    // `destination` through SQLite's online backup. The destination is created exclusively
    // (mode 0600): anything already there, a symbolic link included, is refused and left
    // alone. A failed copy removes only the file it created.
    StoreResult<void> backupTo(const QString& destination) const;

private:
    SqliteDatabase(sqlite3* db, QString path, int busyTimeoutMs)
        : m_db(db)
        , m_path(std::move(path))
        , m_busyTimeoutMs(busyTimeoutMs)
    {
    }
    static StoreResult<std::unique_ptr<SqliteDatabase>> openWithFlags(const QString& path, int flags,
                                                                      int busyTimeoutMs);
    StoreError failure(StoreError::Kind kind, const QString& what) const;

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_busyTimeoutMs;
};

} // namespace quorbi::store
