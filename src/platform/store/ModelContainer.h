#pragma once

#include "platform/store/ModelContext.h"
#include "platform/store/SchemaDescription.h"
#include "platform/store/StoreOpenOptions.h"
#include "platform/store/StoreOpenReport.h"
#include "platform/store/StoreResult.h"

#include <QString>

#include <memory>

namespace quorbi::store {

class StoreConnection;

// An open store file and its main context. The file is closed when the container goes, so
// opening the same file again right after works.
//
// Layout: one table "Z<TYPE>" per record type with "Z_PK INTEGER PRIMARY KEY" and one column
// "Z<ATTRIBUTE>" per attribute (typed by sqlColumnType, no constraints, no defaults);
// write-ahead log; PRAGMA user_version holds the major number of the newest schema the file
// was brought to (by a plan's migration or a schema open's additions).
//
// No open writes anything before the file has proved to be a readable SQLite database that
// the open may change: a file that is not a database, or a store of a newer program, is left
// exactly as it was. Anything at the path that is not a regular file (a FIFO, a socket, a
// symbolic link to nothing) is refused as NotADatabase without being opened.
//
// A store the open creates is private to the user: its file (and so its -wal, -shm and
// -journal companions) mode 0600, each folder made for it 0700. What exists keeps its mode.
class ModelContainer {
public:
    // Opens (or creates) the store at `path` and brings it to the plan's newest schema. The
    // store's version is recognised from the tables and columns it has (the newest schema all
    // of whose tables and columns exist); each following stage runs in its own transaction and
    // only adds what is missing, so a store that already has some later columns is fine. A
    // file without tables is created at the newest schema. Refuses a store whose
    // user_version is newer than the plan's newest major number.
    static StoreResult<std::unique_ptr<ModelContainer>> open(const QString& path, const MigrationPlan& plan,
                                                             const StoreOpenOptions& options = {});

    // Opens (or creates) the store at `path` for one schema: missing tables and columns are
    // added and nothing is removed. Afterwards the store holds every table and column of
    // `schema`, so `schema`'s major version number is what gets stamped into user_version (in
    // the same transaction as the additions), and only when that raises the stamp. Callers
    // therefore pass the real current schema, never a placeholder version: the number given is
    // the number written. Refuses, without writing anything, a store whose user_version is
    // greater than `schema`'s major number, as the plan open does. A file that cannot be
    // written opens as long as nothing needs adding; its stamp then stays as it is.
    static StoreResult<std::unique_ptr<ModelContainer>> open(const QString& path, const VersionedSchema& schema,
                                                             const StoreOpenOptions& options = {});

    // Opens an existing store for reading only, to rescue what it holds: nothing is written,
    // and attributes whose columns are missing read as no value (a missing table reads as no
    // records). Saving from this container fails.
    static StoreResult<std::unique_ptr<ModelContainer>> openReadOnly(const QString& path, const VersionedSchema& schema,
                                                                     const StoreOpenOptions& options = {});

    // A consistent copy of the store at `source` (its write-ahead log included) written to the
    // new file `destination`, without opening the source for writing. The destination is
    // created here, mode 0600; anything already at it (a symbolic link included) is refused
    // and left alone, and a failed copy removes only the file it created.
    static StoreResult<void> copyStore(const QString& source, const QString& destination);

    ModelContainer(const ModelContainer&) = delete;
    ModelContainer& operator=(const ModelContainer&) = delete;
    ~ModelContainer();

    ModelContext& mainContext() { return *m_mainContext; }
    // A further context with an identity map of its own, for reads that must not disturb the
    // main context's pending state. Its operations fail once the container is gone.
    std::unique_ptr<ModelContext> makeContext();

    const QString& path() const { return m_path; }
    const VersionedSchema& schema() const;
    const StoreOpenReport& openReport() const { return m_report; }
    bool isReadOnly() const;

    // A consistent copy of this open store written to the new file `destination`, on the same
    // terms as copyStore.
    StoreResult<void> backupTo(const QString& destination) const;

private:
    ModelContainer(QString path, std::shared_ptr<StoreConnection> connection, StoreOpenReport report);

    QString m_path;
    std::shared_ptr<StoreConnection> m_connection;
    std::unique_ptr<ModelContext> m_mainContext;
    StoreOpenReport m_report;
};

} // namespace quorbi::store
