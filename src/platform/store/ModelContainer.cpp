/*
 * Opens an SQLite store file, brings its tables up to the wanted schema and hands out a container
 * with a connection and a main context. The file is inspected first, and the later steps work from
 * the tables, columns and version found then. A migration plan moves a recognised store forward
 * stage by stage, a single schema adds whatever is missing in one step, and the read-only way
 * changes nothing. Schema changes only add tables and columns. The connection is built last, once
 * the changes are committed.
 */
#include "platform/store/ModelContainer.h"

#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/StoreLog.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace quorbi::store {

namespace {

using Columns = QHash<QString, QSet<QString>>;

// Checked and created apart from the attributes of an entity.
const QString primaryKeyColumn = QStringLiteral("Z_PK");

// The file as found, before anything was written to it.
struct Inspected {
    // Moves into the StoreConnection when the open succeeds; after an early return it is destroyed
    // with this struct.
    std::unique_ptr<SqliteDatabase> database;
    // Table name to the names of its columns. A migration keeps it current through
    // recordAdditions, so each stage sees what the one before it added.
    Columns columns;
    // SQLite's user_version, which is 0 in a file that was never stamped.
    int userVersion = 0;
};

// Goes from the cheapest check to the first real read: the kind of file, its header, the open
// itself, then tables, columns and version. Each failure gets its own error kind. A missing file
// is an error when reading only; otherwise its folder is made and the file is created by the open.
StoreResult<Inspected> openAndInspect(const QString& path, bool readOnly, const StoreOpenOptions& options)
{
    const StoreFiles::Kind kind = StoreFiles::kindOf(path);
    const bool existed = kind != StoreFiles::Kind::missing;
    switch (kind) {
    case StoreFiles::Kind::folder:
        return StoreError{StoreError::Kind::Unreadable,
                          QStringLiteral("The store path %1 is a folder, not a file").arg(path)};
    case StoreFiles::Kind::danglingLink:
    case StoreFiles::Kind::other:
        // A FIFO would hold the header check forever; a link to nothing would have SQLite
        // create a file wherever it points. Neither is a store, and neither is touched.
        return StoreError{StoreError::Kind::NotADatabase,
                          QStringLiteral("The store path %1 is not a regular file").arg(path)};
    case StoreFiles::Kind::unreachable:
        return StoreError{StoreError::Kind::Unreadable,
                          QStringLiteral("The store path %1 cannot be examined").arg(path)};
    case StoreFiles::Kind::regularFile:
        if (!SqliteDatabase::hasDatabaseHeader(path)) {
            // The header check answers only yes or no, so a second open tells a file that cannot
            // be read (Unreadable) from one with other content (NotADatabase).
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly))
                return StoreError{
                    StoreError::Kind::Unreadable,
                    QStringLiteral("The store file %1 could not be read: %2").arg(path, probe.errorString())};
            return StoreError{StoreError::Kind::NotADatabase,
                              QStringLiteral("The store file %1 is not an SQLite database").arg(path)};
        }
        break;
    case StoreFiles::Kind::missing: {
        if (readOnly)
            return StoreError{StoreError::Kind::NoStore, QStringLiteral("There is no store file at %1").arg(path)};
        QString why;
        // absolutePath resolves a relative store path against the working directory, so a bare
        // file name still yields a folder.
        if (!StoreFiles::makePrivateFolder(QFileInfo(path).absolutePath(), &why))
            return StoreError{StoreError::Kind::Unreadable,
                              QStringLiteral("The folder for the store %1 could not be created: %2").arg(path, why)};
        break;
    }
    }

    // Creation is asked for only when the file was missing at the check above. If an existing file
    // disappears in between, the open is not asked to put an empty one in its place.
    const auto mode = readOnly
        ? SqliteDatabase::OpenMode::ReadOnly
        : (existed ? SqliteDatabase::OpenMode::ReadWrite : SqliteDatabase::OpenMode::ReadWriteCreate);
    auto opened = SqliteDatabase::open(path, mode, options.busyTimeoutMs);
    if (!opened)
        return opened.error();

    Inspected inspected;
    inspected.database = std::move(opened.value());
    const SqliteDatabase& db = *inspected.database;

    // The first read proves the file is a database we can read; nothing is written before.
    auto tables = db.tableNames();
    if (!tables) {
        // SQLite reads the file lazily, so one that passed the header check can still be refused
        // here. Other codes, such as a lock or a read error, count as Unreadable.
        const bool notADatabase = db.lastErrorCode() == SQLITE_NOTADB;
        return StoreError{
            notADatabase ? StoreError::Kind::NotADatabase : StoreError::Kind::Unreadable,
            notADatabase ? QStringLiteral("The store file %1 is not an SQLite database").arg(path)
                         : QStringLiteral("The store file %1 could not be read: %2").arg(path, db.lastErrorMessage())};
    }
    for (const QString& table : tables.value()) {
        const QStringList names = db.columnNames(table);
        inspected.columns.insert(table, QSet<QString>(names.begin(), names.end()));
    }
    auto version = db.userVersion();
    if (!version)
        return StoreError{StoreError::Kind::Unreadable,
                          QStringLiteral("The store file %1 could not be read: %2").arg(path, db.lastErrorMessage())};
    inspected.userVersion = version.value();
    return inspected;
}

// Extra tables and columns do not matter, so a store that has grown also matches the smaller
// schemas before it. Callers that want the best match have to try the newest schema first. Only
// names are compared, not column types.
bool hasEveryColumn(const Columns& columns, const VersionedSchema& schema)
{
    for (const EntityDescription& entity : schema.models) {
        const auto table = columns.constFind(entity.tableName());
        if (table == columns.constEnd() || !table->contains(primaryKeyColumn))
            return false;
        for (const AttributeDescription& attribute : entity.attributes) {
            if (!table->contains(attribute.columnName()))
                return false;
        }
    }
    return true;
}

// Statements that give `columns` every table and column of `schema` it lacks, and nothing else.
QStringList additionsFor(const Columns& columns, const VersionedSchema& schema)
{
    QStringList statements;
    for (const EntityDescription& entity : schema.models) {
        const QString table = SqliteDatabase::quoteIdentifier(entity.tableName());
        const auto existing = columns.constFind(entity.tableName());
        // A missing table is created whole, with the key and all its attributes, so it needs no
        // ALTER TABLE afterwards.
        if (existing == columns.constEnd()) {
            // INTEGER PRIMARY KEY makes this column SQLite's rowid, so an insert that names no key
            // gets one assigned.
            QStringList definitions{SqliteDatabase::quoteIdentifier(primaryKeyColumn)
                                    + QStringLiteral(" INTEGER PRIMARY KEY")};
            for (const AttributeDescription& attribute : entity.attributes)
                definitions << SqliteDatabase::quoteIdentifier(attribute.columnName()) + QLatin1Char(' ')
                        + sqlColumnType(attribute.type);
            statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(QStringLiteral(", ")));
            continue;
        }
        // Only the gaps are filled: a table that has the columns of two of its three attributes
        // gets one statement. No default is given, so rows already there hold null in the new
        // column.
        for (const AttributeDescription& attribute : entity.attributes) {
            if (!existing->contains(attribute.columnName()))
                statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(table, SqliteDatabase::quoteIdentifier(attribute.columnName()),
                                       sqlColumnType(attribute.type));
        }
    }
    return statements;
}

// Brings the map in line with what additionsFor produced, without reading the file again. It
// belongs after a successful transaction: run earlier, a failed addition would count as present.
void recordAdditions(Columns& columns, const VersionedSchema& schema)
{
    for (const EntityDescription& entity : schema.models) {
        // operator[] adds an empty set for a table that was just created.
        QSet<QString>& table = columns[entity.tableName()];
        table.insert(primaryKeyColumn);
        for (const AttributeDescription& attribute : entity.attributes)
            table.insert(attribute.columnName());
    }
}

// Runs `statements` (and an optional version stamp) as one transaction; all or nothing.
StoreResult<void> runTransaction(const SqliteDatabase& db, const QStringList& statements,
                                 std::optional<int> userVersion = std::nullopt)
{
    // IMMEDIATE takes the write lock at once, so another writer makes this line fail before any
    // statement has run, not halfway through.
    if (auto begun = db.execute(QStringLiteral("BEGIN IMMEDIATE")); !begun)
        return begun.error();
    for (const QString& statement : statements) {
        if (auto done = db.execute(statement); !done) {
            (void)db.execute(QStringLiteral("ROLLBACK"));
            // The caller gets the error of the statement that failed; the outcome of the rollback
            // is dropped.
            return done.error();
        }
    }
    if (userVersion) {
        // The version is kept in the database header, which the transaction covers, so a rollback
        // takes the stamp back as well.
        if (auto stamped = db.setUserVersion(*userVersion); !stamped) {
            (void)db.execute(QStringLiteral("ROLLBACK"));
            return stamped.error();
        }
    }
    // A failed COMMIT, for instance on a busy file, can leave the transaction open. The rollback
    // ends it so that the connection can be used again.
    if (auto committed = db.execute(QStringLiteral("COMMIT")); !committed) {
        (void)db.execute(QStringLiteral("ROLLBACK"));
        return committed.error();
    }
    return {};
}

// SQLite cannot switch to the write-ahead log inside a transaction, so this runs before
// runTransaction. A failure is only logged, and the store opens with the journal it has.
void useWriteAheadLog(const SqliteDatabase& db)
{
    auto statement = db.prepare(QStringLiteral("PRAGMA journal_mode = WAL"));
    const bool switched = statement && statement.value().step() == SQLITE_ROW
        && statement.value().columnText(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
    if (!switched)
        storeLog().error("⚠️ The store %s keeps its rollback journal; the write-ahead log could not be enabled: %s",
                         db.path(), db.lastErrorMessage());
}

StoreError readOnlyStoreError(const QString& path)
{
    return StoreError{StoreError::Kind::ReadOnly,
                      QStringLiteral("The store file %1 needs changes but cannot be written").arg(path)};
}

// A store stamped by a program that knows later schemas: opening it could only misread it or
// damage it, so it is refused before anything is written.
StoreError newerStoreError(const QString& path, int userVersion, int newestKnownMajor)
{
    return StoreError{StoreError::Kind::NewerThanProgram,
                      QStringLiteral("The store %1 was written by a newer version of Quorbi (schema version %2; "
                                     "this version knows schema versions up to %3)")
                          .arg(path)
                          .arg(userVersion)
                          .arg(newestKnownMajor)};
}

// Strictly ascending: two equal versions in a row are refused too. A plan with one schema passes
// without a comparison.
bool isAscending(const MigrationPlan& plan)
{
    for (std::size_t i = 1; i < plan.schemas.size(); ++i) {
        if (!(plan.schemas[i - 1].versionIdentifier < plan.schemas[i].versionIdentifier))
            return false;
    }
    return true;
}

} // namespace

// The context is made from the member, since the parameter has been moved from. This needs
// m_connection to be declared before m_mainContext.
ModelContainer::ModelContainer(QString path, std::shared_ptr<StoreConnection> connection, StoreOpenReport report)
    : m_path(std::move(path))
    , m_connection(std::move(connection))
    , m_mainContext(new ModelContext(m_connection))
    , m_report(std::move(report))
{
}

ModelContainer::~ModelContainer()
{
    // The context goes first so that its records are detached while the connection still
    // exists; the connection's destructor then closes the file.
    m_mainContext.reset();
    m_connection.reset();
}

// Each call makes another context on the container's one connection.
std::unique_ptr<ModelContext> ModelContainer::makeContext()
{
    return std::unique_ptr<ModelContext>(new ModelContext(m_connection));
}

const VersionedSchema& ModelContainer::schema() const
{
    return m_connection->schema();
}

bool ModelContainer::isReadOnly() const
{
    return m_connection->isReadOnly();
}

StoreResult<void> ModelContainer::backupTo(const QString& destination) const
{
    return m_connection->database().backupTo(destination);
}

// Works on a file no container has open. Failing to open the source is reported as BackupFailed
// with the original description, so callers see it as a failed copy.
StoreResult<void> ModelContainer::copyStore(const QString& source, const QString& destination)
{
    if (!QFileInfo::exists(source))
        return StoreError{StoreError::Kind::NoStore, QStringLiteral("There is no store file at %1").arg(source)};
    if (!SqliteDatabase::hasDatabaseHeader(source))
        return StoreError{StoreError::Kind::NotADatabase,
                          QStringLiteral("The store file %1 is not an SQLite database").arg(source)};
    auto opened = SqliteDatabase::open(source, SqliteDatabase::OpenMode::ReadOnly);
    if (!opened)
        return StoreError{StoreError::Kind::BackupFailed, opened.error().description};
    return opened.value()->backupTo(destination);
}

// Brings the store to the plan's newest schema. A file without tables is created directly at that
// schema; any other must match a listed schema and then runs through the stages after it. The
// version stamp alone does not decide where to start: the columns found do.
StoreResult<std::unique_ptr<ModelContainer>> ModelContainer::open(const QString& path, const MigrationPlan& plan,
                                                                  const StoreOpenOptions& options)
{
    // Both plan checks come before the file is looked at, so a faulty plan leaves nothing on disk.
    if (plan.schemas.empty())
        return StoreError{StoreError::Kind::InvalidSchema, QStringLiteral("The migration plan lists no schema")};
    // The search for the matching schema and the stages below take list order as version order.
    if (!isAscending(plan))
        return StoreError{StoreError::Kind::InvalidSchema,
                          QStringLiteral("The migration plan does not list its schemas in ascending version order")};

    auto inspected = openAndInspect(path, false, options);
    if (!inspected)
        return inspected.error();
    Inspected& found = inspected.value();
    const SqliteDatabase& db = *found.database;
    const VersionedSchema& newest = plan.newest();
    const int newestMajor = newest.versionIdentifier.major;

    StoreOpenReport report;
    report.mode = StoreOpenReport::Mode::MigrationPlan;
    report.userVersionFound = found.userVersion;

    // Only the major number is stamped and compared. With a newest major of 3, a file stamped 4 is
    // refused, while 3, 2 or 0 goes on.
    if (found.userVersion > newestMajor)
        return newerStoreError(path, found.userVersion, newestMajor);

    if (found.columns.isEmpty()) {
        if (db.isReadOnly())
            return readOnlyStoreError(path);
        useWriteAheadLog(db);
        const QStringList statements = additionsFor(found.columns, newest);
        // Tables and stamp are committed together. If creation fails, the file still has no tables
        // and the next open treats it as new again.
        if (auto created = runTransaction(db, statements, newestMajor); !created)
            return StoreError{
                StoreError::Kind::MigrationFailed,
                QStringLiteral("Creating the store %1 failed: %2").arg(path, created.error().description)};
        recordAdditions(found.columns, newest);
        report.createdNew = true;
        report.ddl = statements;
        report.userVersionStamped = newestMajor;
        storeLog().info("Created a new store at %s (schema %s)", path, newest.versionIdentifier.text());
    } else {
        std::optional<std::size_t> recognised;
        // Runs from the newest schema to the oldest, because a store at the newest one also has
        // the columns of those it grew from. For three schemas i takes the values 2, 1 and 0, and
        // the test before the decrement ends the loop without wrapping.
        for (std::size_t i = plan.schemas.size(); i-- > 0;) {
            if (hasEveryColumn(found.columns, plan.schemas[i])) {
                recognised = i;
                break;
            }
        }
        // Tables that fit no listed schema are refused, not extended: there is no known stage to
        // start from.
        if (!recognised)
            return StoreError{StoreError::Kind::UnknownSchema,
                              QStringLiteral("The tables of the store %1 match no schema version this version of "
                                             "Quorbi knows")
                                  .arg(path)};
        report.recognisedVersion = plan.schemas[*recognised].versionIdentifier;

        // With three schemas, a store recognised at index 0 needs stages (1 < 3), and one at index
        // 2 does not (3 < 3 fails).
        const bool needsStages = *recognised + 1 < plan.schemas.size();
        // Higher stamps were refused above, so a difference here means the stamp is too low.
        const bool needsStamp = found.userVersion != newestMajor;
        // A file that cannot be written still opens when it already has the newest schema and
        // stamp.
        if (db.isReadOnly() && (needsStages || needsStamp))
            return readOnlyStoreError(path);
        if (!db.isReadOnly())
            useWriteAheadLog(db);

        // Each stage is its own transaction: from index 0 of three schemas it runs 0 to 1, then 1
        // to 2. If the second fails, the first stays, and the next open recognises the store at
        // index 1 and continues there.
        for (std::size_t i = *recognised; i + 1 < plan.schemas.size(); ++i) {
            const VersionedSchema& from = plan.schemas[i];
            const VersionedSchema& to = plan.schemas[i + 1];
            // Columns the store already has are left out. The list can be empty, and the stage is
            // still recorded as run.
            const QStringList statements = additionsFor(found.columns, to);
            if (auto staged = runTransaction(db, statements); !staged)
                return StoreError{StoreError::Kind::MigrationFailed,
                                  QStringLiteral("Migrating the store %1 from schema %2 to %3 failed: %4")
                                      .arg(path, from.versionIdentifier.text(), to.versionIdentifier.text(),
                                           staged.error().description)};
            recordAdditions(found.columns, to);
            report.stagesRun.push_back({from.versionIdentifier, to.versionIdentifier});
            report.ddl << statements;
            storeLog().info("Migrated the store from schema %s to %s", from.versionIdentifier.text(),
                            to.versionIdentifier.text());
        }
        // The stamp comes after all stages. If it fails, the next open finds the newest schema by
        // its columns and has only the stamp left to write.
        if (needsStamp) {
            if (auto stamped = db.setUserVersion(newestMajor); !stamped)
                return StoreError{StoreError::Kind::MigrationFailed,
                                  QStringLiteral("Stamping the store %1 with schema version %2 failed: %3")
                                      .arg(path)
                                      .arg(newestMajor)
                                      .arg(stamped.error().description)};
            report.userVersionStamped = newestMajor;
        }
    }

    // Read before found.database is moved away. The reference db stays good after the move,
    // because only the pointer changes hands.
    const bool readOnly = db.isReadOnly();
    auto connection = std::make_shared<StoreConnection>(std::move(found.database), newest, readOnly);
    // The changes are already committed by now, so an error here fails the open but leaves the
    // migrated file as it is.
    if (auto loaded = connection->reloadColumns(); !loaded)
        return loaded.error();
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, std::move(connection), std::move(report)));
}

// Takes a store as it is and adds what the schema lacks, without asking which version it was.
// Tables and columns the schema does not mention stay untouched, and no stages are reported.
StoreResult<std::unique_ptr<ModelContainer>> ModelContainer::open(const QString& path, const VersionedSchema& schema,
                                                                  const StoreOpenOptions& options)
{
    if (schema.models.empty())
        return StoreError{StoreError::Kind::InvalidSchema, QStringLiteral("The schema lists no record type")};

    auto inspected = openAndInspect(path, false, options);
    if (!inspected)
        return inspected.error();
    Inspected& found = inspected.value();
    const SqliteDatabase& db = *found.database;

    const int major = schema.versionIdentifier.major;

    StoreOpenReport report;
    report.mode = StoreOpenReport::Mode::Schema;
    report.userVersionFound = found.userVersion;
    // Set before the tables exist; this is harmless because the report reaches the caller only
    // when the open succeeds.
    report.createdNew = found.columns.isEmpty();

    if (found.userVersion > major)
        return newerStoreError(path, found.userVersion, major);

    // For a file without tables this is one CREATE TABLE for each entity, so new and existing
    // stores take the same path from here.
    const QStringList statements = additionsFor(found.columns, schema);
    if (!statements.isEmpty() && db.isReadOnly())
        return readOnlyStoreError(path);
    // Once the additions are in, the store holds every table and column of `schema`. A file
    // that cannot be written but needs no addition still opens (for reading); its stamp stays.
    const bool needsStamp = found.userVersion < major && !db.isReadOnly();
    if (!db.isReadOnly())
        useWriteAheadLog(db);
    // A store with every column but an older stamp, say 1 for a schema of major 2, runs a
    // transaction that holds only the stamp. With neither to write, no transaction is started.
    if (!statements.isEmpty() || needsStamp) {
        // The stamp goes in with the additions so a failure leaves neither behind.
        if (auto added = runTransaction(db, statements, needsStamp ? std::optional<int>(major) : std::nullopt); !added)
            return StoreError{StoreError::Kind::MigrationFailed,
                              QStringLiteral("Adding the missing tables and columns to the store %1 failed: %2")
                                  .arg(path, added.error().description)};
        report.ddl = statements;
        if (needsStamp)
            report.userVersionStamped = major;
        // Counts statements, so a new table counts as one however many columns it has.
        if (!statements.isEmpty())
            storeLog().info("Added %ld missing tables and columns to the store %s", statements.size(), path);
    }

    const bool readOnly = db.isReadOnly();
    auto connection = std::make_shared<StoreConnection>(std::move(found.database), schema, readOnly);
    if (auto loaded = connection->reloadColumns(); !loaded)
        return loaded.error();
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, std::move(connection), std::move(report)));
}

// Neither the stamp nor the columns are compared with the schema here; the version found goes into
// the report for the caller to judge.
StoreResult<std::unique_ptr<ModelContainer>>
ModelContainer::openReadOnly(const QString& path, const VersionedSchema& schema, const StoreOpenOptions& options)
{
    auto inspected = openAndInspect(path, true, options);
    if (!inspected)
        return inspected.error();
    Inspected& found = inspected.value();

    StoreOpenReport report;
    report.mode = StoreOpenReport::Mode::ReadOnly;
    report.userVersionFound = found.userVersion;

    // The connection is marked read-only whatever the permissions of the file allow.
    auto connection = std::make_shared<StoreConnection>(std::move(found.database), schema, true);
    if (auto loaded = connection->reloadColumns(); !loaded)
        return loaded.error();
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, std::move(connection), std::move(report)));
}

} // namespace quorbi::store
