/*
 * Checks opening, migrating, reading and copying a store file through ModelContainer, together
 * with the promise that a refused file stays as it was. A store is opened with a migration plan,
 * with a bare schema or read-only. The tests then compare the open report with what a raw SQLite
 * connection, the file's bytes and the folder listing show. Containers are usually closed, by a
 * block's end or a reset, before the file is examined, because an open store keeps part of its
 * data in companion files. Later tests cover paths that are links, FIFOs or folders, and the modes
 * and owners of files.
 */
#include "support/StoreTestSupport.h"

#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreLocation.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace storetest;

namespace {

// Turns each migration stage into text such as "1.0.0->2.0.0", so that one list comparison checks
// both which stages ran and their order.
QStringList stageTexts(const StoreOpenReport& report)
{
    QStringList out;
    for (const auto& stage : report.stagesRun)
        out << stage.from.text() + QStringLiteral("->") + stage.to.text();
    return out;
}

} // namespace

TEST_F(StoreTest, NewFileIsCreatedAtNewestSchemaWithTheStoreLayout)
{
    // Neither folder of this path has been made, so the open has to create them as well as the
    // file.
    const QString nested = m_dir.filePath(QStringLiteral("quorbi/sub/default.store"));
    {
        auto container = openOrFail(fullPlan(), nested);
        ASSERT_TRUE(container);
        const StoreOpenReport& report = container->openReport();
        EXPECT_TRUE(report.createdNew);
        // A new file has no earlier version to recognise and nothing to migrate: its tables are
        // created directly in the newest form, so no stage runs although DDL does.
        EXPECT_FALSE(report.recognisedVersion.has_value());
        EXPECT_TRUE(report.stagesRun.empty());
        EXPECT_TRUE(report.ranDDL());
        EXPECT_EQ(report.userVersionStamped, 3);
    }

    // The container is closed by now, so this connection sees what was really left in the file.
    // Write-ahead logging is a lasting property of an SQLite file, which is why the journal mode
    // can be read here.
    RawDb raw(nested);
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    // Sorting by cid gives the columns in the order they were declared, so the next check covers
    // their order as well as names and types.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")),
              (QStringList{QStringLiteral("ZITEM"), QStringLiteral("ZTAG")}));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('ZITEM') ORDER BY cid")),
              (QStringList{QStringLiteral("Z_PK INTEGER"), QStringLiteral("ZID BLOB"), QStringLiteral("ZNAME VARCHAR"),
                           QStringLiteral("ZPOSITION INTEGER"), QStringLiteral("ZNOTE VARCHAR"),
                           QStringLiteral("ZFLAG INTEGER"), QStringLiteral("ZSCORE FLOAT"),
                           QStringLiteral("ZPAYLOAD BLOB"), QStringLiteral("ZCREATEDAT TIMESTAMP")}));
    // No constraint or default besides the primary key.
    EXPECT_EQ(
        raw.column(QStringLiteral("SELECT name FROM pragma_table_info('ZITEM') "
                                  "WHERE \"notnull\" != 0 OR dflt_value IS NOT NULL OR (pk != 0 AND name != 'Z_PK')")),
        QStringList());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")),
              QStringLiteral("0"));
}

TEST_F(StoreTest, ReopeningACurrentStoreRunsNoDDLAndKeepsItsRecords)
{
    {
        auto container = openOrFail(fullPlan());
        ASSERT_TRUE(container);
        ASSERT_TRUE(container->mainContext().insert(makeItem(QStringLiteral("kept"))));
        ASSERT_TRUE(container->mainContext().save().ok());
    }
    // Two rounds, because the second also notices anything the first reopening might have changed
    // in the file.
    for (int round = 0; round < 2; ++round) {
        auto container = openOrFail(fullPlan());
        ASSERT_TRUE(container);
        const StoreOpenReport& report = container->openReport();
        EXPECT_FALSE(report.createdNew);
        EXPECT_EQ(report.recognisedVersion, (SchemaVersion{3, 0, 0}));
        EXPECT_TRUE(report.stagesRun.empty());
        EXPECT_FALSE(report.ranDDL());
        // An empty value means that the stamp was not written again, which differs from writing
        // the same 3 once more.
        EXPECT_FALSE(report.userVersionStamped.has_value());
        auto items = container->mainContext().fetch<Item>();
        ASSERT_TRUE(items.ok());
        EXPECT_EQ(names(items.value()), QStringList{QStringLiteral("kept")});
    }
}

TEST_F(StoreTest, ClosingReleasesTheFileSoItCanBeReopenedAndRemoved)
{
    auto container = openOrFail(fullPlan());
    ASSERT_TRUE(container);
    ASSERT_TRUE(container->mainContext().insert(makeItem(QStringLiteral("a"))));
    ASSERT_TRUE(container->mainContext().save().ok());
    // This object is held past the end of its container. It must then lose its context but keep
    // the values already loaded, so that a late holder can still read them.
    std::shared_ptr<Item> held = container->mainContext().fetch<Item>().value().front();
    container.reset();

    // The last connection checkpointed and removed its log: nothing of it is left open.
    EXPECT_EQ(folderEntries(folder()), QStringList{QStringLiteral("default.store")});
    EXPECT_EQ(held->context(), nullptr);
    EXPECT_EQ(held->name(), QStringLiteral("a"));

    RawDb raw(path());
    // SQLite cannot begin this transaction while another connection holds a write lock on the
    // file.
    EXPECT_EQ(raw.exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;")), QString());
    auto again = openOrFail(fullPlan());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mainContext().fetch<Item>().value().size(), 1u);
}

TEST_F(StoreTest, RecognisesTheVersionFromColumnsAndRunsLaterStagesInOrder)
{
    // One starting file: the version whose tables are written, the stamp then forced on it, and
    // what opening it with the full plan must recognise and run.
    struct Case {
        int writtenAt;
        int stampOverride; // -1 keeps the stamp the writer left
        SchemaVersion recognised;
        QStringList stages;
    };
    const Case cases[] = {
        {1, -1, {1, 0, 0}, {QStringLiteral("1.0.0->2.0.0"), QStringLiteral("2.0.0->3.0.0")}},
        {2, -1, {2, 0, 0}, {QStringLiteral("2.0.0->3.0.0")}},
        // The columns decide, not the stamp: a version-1 store stamped 3 still migrates.
        {1, 3, {1, 0, 0}, {QStringLiteral("1.0.0->2.0.0"), QStringLiteral("2.0.0->3.0.0")}},
        {2, 0, {2, 0, 0}, {QStringLiteral("2.0.0->3.0.0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "written at " << c.writtenAt << " stamp " << c.stampOverride);
        QFile::remove(path());
        writeStoreAtVersion(c.writtenAt, {QStringLiteral("first"), QStringLiteral("second")});
        // The temporary RawDb closes at the end of the statement, so no second connection is open
        // when the container starts to migrate.
        if (c.stampOverride >= 0) {
            EXPECT_EQ(RawDb(path()).exec(QStringLiteral("PRAGMA user_version = %1").arg(c.stampOverride)), QString());
        }

        auto container = openOrFail(fullPlan());
        ASSERT_TRUE(container);
        const StoreOpenReport& report = container->openReport();
        EXPECT_EQ(report.recognisedVersion, c.recognised);
        EXPECT_EQ(stageTexts(report), c.stages);
        EXPECT_TRUE(report.ranDDL());

        // Fetch order is not to be relied on without a sort; position brings the rows back in the
        // order in which they were written.
        auto items = container->mainContext().fetch<Item>({.sortBy = {SortDescriptor{QStringLiteral("position")}}});
        ASSERT_TRUE(items.ok()) << items.error().description.toStdString();
        ASSERT_EQ(names(items.value()), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        // Rows written before the migration have no value for these columns. They must read as
        // null, not as 0 or an empty value.
        for (const char* added : {"flag", "score", "payload"})
            EXPECT_TRUE(isNull(items.value().front()->value(QString::fromLatin1(added)))) << added;
        EXPECT_TRUE(container->mainContext().fetch(QStringLiteral("Tag")).ok());
        // The container is closed first so that the stamp is read from a store at rest. It must be
        // 3 whatever stamp the file began with, even where that was already 3 before the
        // migration.
        container.reset();
        EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
    }
}

TEST_F(StoreTest, StagesOnlyAddWhatIsMissingWhenARepairAddedLaterColumnsEarlier)
{
    writeStoreAtVersion(1, {QStringLiteral("repaired")});
    {
        RawDb raw(path());
        // A repair already added a version-3 column and filled it.
        ASSERT_EQ(raw.exec(QStringLiteral("ALTER TABLE ZITEM ADD COLUMN ZSCORE FLOAT; UPDATE ZITEM SET ZSCORE = 2.5;")),
                  QString());
    }
    auto container = openOrFail(fullPlan());
    ASSERT_TRUE(container);
    const StoreOpenReport& report = container->openReport();
    // One later column is not enough to count as a later version, so the store is still taken for
    // version 1 and both stages run.
    EXPECT_EQ(report.recognisedVersion, (SchemaVersion{1, 0, 0}));
    EXPECT_EQ(stageTexts(report), (QStringList{QStringLiteral("1.0.0->2.0.0"), QStringLiteral("2.0.0->3.0.0")}));
    // SQLite refuses to add a column that already exists, so a stage that did not look first would
    // fail here. ZPAYLOAD shows that the rest of the work was still done.
    EXPECT_FALSE(report.ddl.join(QLatin1Char('\n')).contains(QStringLiteral("ZSCORE")));
    EXPECT_TRUE(report.ddl.join(QLatin1Char('\n')).contains(QStringLiteral("ZPAYLOAD")));

    auto items = container->mainContext().fetch<Item>();
    ASSERT_TRUE(items.ok());
    ASSERT_EQ(items.value().size(), 1u);
    // The repaired value has to survive, which also shows that the column was neither dropped nor
    // made anew.
    EXPECT_EQ(items.value().front()->value(QStringLiteral("score")), StoreValue(2.5));
}

TEST_F(StoreTest, SchemaOpenAddsMissingTablesAndColumnsAndRemovesNothing)
{
    writeStoreAtVersion(1, {QStringLiteral("old")});
    {
        RawDb raw(path());
        // Adds a column and a table that no schema here knows, each of which has to outlive the
        // schema open.
        ASSERT_EQ(
            raw.exec(QStringLiteral("ALTER TABLE ZITEM ADD COLUMN ZLEGACY VARCHAR; UPDATE ZITEM SET ZLEGACY = 'x';"
                                    "CREATE TABLE ZFOREIGN (Z_PK INTEGER PRIMARY KEY, ZWHAT VARCHAR);")),
            QString());
    }
    {
        auto opened = ModelContainer::open(path(), schemaV3());
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        const StoreOpenReport& report = opened.value()->openReport();
        EXPECT_EQ(report.mode, StoreOpenReport::Mode::Schema);
        EXPECT_FALSE(report.createdNew);
        EXPECT_EQ(report.ddl.size(), 5); // ZNOTE, ZFLAG, ZSCORE, ZPAYLOAD, table ZTAG
        EXPECT_EQ(opened.value()->mainContext().fetch<Item>().value().size(), 1u);
    }
    {
        // A second open finds everything in place, so adding what is missing must be repeatable
        // without any DDL.
        auto again = ModelContainer::open(path(), schemaV3());
        ASSERT_TRUE(again.ok());
        EXPECT_FALSE(again.value()->openReport().ranDDL());
    }
    RawDb raw(path());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT ZLEGACY FROM ZITEM")), QStringLiteral("x"));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ZFOREIGN'")),
              QStringLiteral("1"));
    // The store now holds every table and column of version 3, so it carries that stamp.
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
}

TEST_F(StoreTest, SchemaOpenStampsTheSchemaVersionOnlyWhenThatRaisesTheStamp)
{
    // One starting file for a schema open; stamped is the value the report must name, and it is
    // empty when the open leaves the stamp alone.
    struct Case {
        const char* label;
        int writtenAt; // 0: no file before the open
        int stampOverride; // -1 keeps the stamp the writer left
        std::optional<int> stamped;
    };
    // The stamp is written only where it would rise. A complete store stamped 0 or 2 goes to 3
    // without needing a new table or column, while one already at 3 is left alone.
    const Case cases[] = {
        {"new file", 0, -1, 3},
        {"version-1 store", 1, -1, 3},
        {"complete store never stamped", 3, 0, 3},
        {"complete store stamped lower", 3, 2, 3},
        {"current store", 3, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the last case's file also sets up the "new file" case, for which nothing is
        // written afterwards.
        QFile::remove(path());
        if (c.writtenAt > 0)
            writeStoreAtVersion(c.writtenAt, {QStringLiteral("kept")});
        if (c.stampOverride >= 0) {
            EXPECT_EQ(RawDb(path()).exec(QStringLiteral("PRAGMA user_version = %1").arg(c.stampOverride)), QString());
        }
        {
            auto opened = ModelContainer::open(path(), schemaV3());
            ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
            EXPECT_EQ(opened.value()->openReport().userVersionStamped, c.stamped);
            // Reading the rows shows that stamping kept the one record of an existing store, and
            // that a new store starts empty.
            EXPECT_EQ(opened.value()->mainContext().fetch<Item>().value().size(), c.writtenAt > 0 ? 1u : 0u);
        }
        EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));

        // What the schema open left is a current store: the plan finds nothing to do.
        auto withPlan = openOrFail(fullPlan());
        ASSERT_TRUE(withPlan);
        EXPECT_EQ(withPlan->openReport().recognisedVersion, (SchemaVersion{3, 0, 0}));
        EXPECT_FALSE(withPlan->openReport().ranDDL());
        EXPECT_FALSE(withPlan->openReport().userVersionStamped.has_value());
    }
}

TEST_F(StoreTest, StoreOfANewerProgramIsRefusedByEveryWritingOpenAndLeftUntouched)
{
    using Opener = std::function<StoreResult<std::unique_ptr<ModelContainer>>(const QString&)>;
    // In each case the stamp is higher than the newest version the opener knows: 4 or 15 against
    // 3, and 3 against 2. The tables are those of version 3 throughout, so here it is the stamp
    // that leads to the refusal.
    const struct {
        const char* label;
        int stamp;
        Opener open;
    } cases[] = {
        {"with plan", 4, [](const QString& p) { return ModelContainer::open(p, fullPlan()); }},
        {"with schema", 4, [](const QString& p) { return ModelContainer::open(p, schemaV3()); }},
        {"with schema, far newer", 15, [](const QString& p) { return ModelContainer::open(p, schemaV3()); }},
        // A schema older than the store is refused too, even though its columns are all there.
        {"with an older schema", 3, [](const QString& p) { return ModelContainer::open(p, schemaV2()); }},
    };
    QStringList descriptions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path());
        writeStoreAtVersion(3, {QStringLiteral("future")});
        ASSERT_EQ(RawDb(path()).exec(QStringLiteral("PRAGMA user_version = %1").arg(c.stamp)), QString());
        // Both the bytes and the folder listing are taken before the open. The listing would show
        // a log or another companion file even if the store itself had not changed.
        const QByteArray before = fileBytes(path());
        const QStringList filesBefore = folderEntries(folder());

        auto opened = c.open(path());
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().kind, StoreError::Kind::NewerThanProgram);
        EXPECT_TRUE(opened.error().description.contains(QStringLiteral("newer")))
            << opened.error().description.toStdString();
        EXPECT_TRUE(opened.error().description.contains(path())) << opened.error().description.toStdString();
        descriptions << opened.error().description;
        EXPECT_EQ(fileBytes(path()), before);
        EXPECT_EQ(folderEntries(folder()), filesBefore);
    }
    // Both ways of opening explain it in the same words.
    EXPECT_EQ(descriptions.value(0), descriptions.value(1));
}

TEST_F(StoreTest, StoreWhoseTablesMatchNoVersionIsRefusedAndLeftUntouched)
{
    // The table is made with plain SQLite because the fixture's writer produces only known
    // versions. It has the right name but lacks columns such as ZID, which version 1 already has.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE ZITEM (Z_PK INTEGER PRIMARY KEY, ZNAME VARCHAR)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const QByteArray before = fileBytes(path());

    auto opened = ModelContainer::open(path(), fullPlan());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().kind, StoreError::Kind::UnknownSchema);
    EXPECT_EQ(fileBytes(path()), before);
}

TEST_F(StoreTest, FileThatIsNotSQLiteIsRefusedByEveryOpenAndLeftByteForByteUntouched)
{
    // The bytes look random but come from a formula, so each run tests the same content: index 0
    // gives 7, index 1 gives 138 and index 2 gives 269 % 251 = 18.
    QByteArray random(8192, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 131 + 7) % 251);
    // The length 16 includes the literal's closing NUL, which is part of SQLite's file header. A
    // check of those first 16 bytes alone would pass this file, so it tests the refusal that has
    // to come later. With 4080 more bytes it is 4096 long.
    QByteArray headerThenGarbage = QByteArray("SQLite format 3", 16) + QByteArray(4080, '\xff');
    const struct {
        const char* label;
        QByteArray content;
    } files[] = {
        {"text", QByteArray("{\"rings\": []}\n")},
        {"binary", random},
        {"sqlite header over garbage", headerThenGarbage},
    };
    using Opener = std::function<StoreResult<std::unique_ptr<ModelContainer>>(const QString&)>;
    const struct {
        const char* label;
        Opener open;
    } openers[] = {
        {"with plan", [](const QString& p) { return ModelContainer::open(p, fullPlan()); }},
        {"with schema", [](const QString& p) { return ModelContainer::open(p, schemaV3()); }},
        {"read-only", [](const QString& p) { return ModelContainer::openReadOnly(p, schemaV3()); }},
    };
    // Every file meets every opener, three times three, and is written afresh each time so that
    // one opener cannot affect the next.
    for (const auto& file : files) {
        for (const auto& opener : openers) {
            SCOPED_TRACE(std::string(file.label) + " / " + opener.label);
            QFile::remove(path());
            QFile out(path());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.content);
            // Closing writes out what QFile has buffered; without it the opener might see an empty
            // file, which counts as an empty store.
            out.close();

            auto opened = opener.open(path());
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().kind, StoreError::Kind::NotADatabase);
            EXPECT_TRUE(opened.error().description.contains(path())) << opened.error().description.toStdString();
            EXPECT_EQ(fileBytes(path()), file.content);
            // The store must be alone in the folder: a refused open leaves no log or other
            // companion behind.
            EXPECT_EQ(folderEntries(folder()), QStringList{QStringLiteral("default.store")});
        }
    }
}

TEST_F(StoreTest, ReadOnlyOpenReadsWhatAnOldStoreHasAndWritesNothing)
{
    writeStoreAtVersion(1, {QStringLiteral("rescued")});
    const QByteArray before = fileBytes(path());

    auto opened = ModelContainer::openReadOnly(path(), schemaV3());
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    ModelContainer& container = *opened.value();
    EXPECT_TRUE(container.isReadOnly());
    // Version 3 is asked for but the file is at version 1. A normal open would migrate it; this
    // one has to work around what is missing.
    EXPECT_FALSE(container.openReport().ranDDL());

    auto items = container.mainContext().fetch<Item>();
    ASSERT_TRUE(items.ok()) << items.error().description.toStdString();
    ASSERT_EQ(items.value().size(), 1u);
    const auto& item = items.value().front();
    EXPECT_EQ(item->name(), QStringLiteral("rescued"));
    // Columns that version 1 has keep their real types, while later ones such as note and flag
    // read as null instead of making the fetch fail.
    EXPECT_TRUE(std::holds_alternative<QUuid>(item->value(QStringLiteral("id"))));
    EXPECT_TRUE(isNull(item->value(QStringLiteral("note"))));
    EXPECT_TRUE(isNull(item->value(QStringLiteral("flag"))));

    // Version 1 had no tags at all.
    auto tags = container.mainContext().fetch(QStringLiteral("Tag"));
    // A missing table counts as an empty one, not as an error.
    ASSERT_TRUE(tags.ok());
    EXPECT_TRUE(tags.value().empty());

    item->setName(QStringLiteral("changed"));
    auto saved = container.mainContext().save();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::ReadOnly);
    // The refused save must not drop the change: the context still reports it as unsaved.
    EXPECT_TRUE(container.mainContext().hasChanges());

    // Closes the store before its bytes are compared. The container reference above points into
    // this object and must not be used from here on.
    opened.value().reset();
    EXPECT_EQ(fileBytes(path()), before);
    // A reader of a write-ahead-log store may leave SQLite's shared-memory companions behind,
    // but never a log with content.
    EXPECT_EQ(QFileInfo(path() + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
}

TEST_F(StoreTest, ReadOnlyOpenOfAMissingFileCreatesNothing)
{
    // Opening for reading must not fall back on creating a store, so a missing file is an error of
    // its own kind and the folder stays empty.
    auto opened = ModelContainer::openReadOnly(path(), schemaV3());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().kind, StoreError::Kind::NoStore);
    EXPECT_TRUE(folderEntries(folder()).isEmpty());
}

TEST_F(StoreTest, BackupCopiesTheStoreWithWhatItsLogHolds)
{
    auto container = openOrFail(fullPlan());
    ASSERT_TRUE(container);
    for (const char* name : {"one", "two", "three"})
        ASSERT_TRUE(container->mainContext().insert(makeItem(QString::fromLatin1(name))));
    ASSERT_TRUE(container->mainContext().save().ok());
    // The rows are still only in the write-ahead log while the store is open.
    ASSERT_TRUE(QFileInfo::exists(path() + QStringLiteral("-wal")));

    const QString copy = path(QStringLiteral("copy.store"));
    const QString staticCopy = path(QStringLiteral("static-copy.store"));
    // Two ways to copy the same open store: through the container's own connection, and by path
    // while that container still has the file open. Both copies must include the rows that are in
    // the log.
    ASSERT_TRUE(container->backupTo(copy).ok());
    ASSERT_TRUE(ModelContainer::copyStore(path(), staticCopy).ok());

    for (const QString& target : {copy, staticCopy}) {
        SCOPED_TRACE(target.toStdString());
        auto reopened = openOrFail(fullPlan(), target);
        ASSERT_TRUE(reopened);
        // No DDL on opening means that the copy brought the complete current schema with it, not
        // just the rows.
        EXPECT_FALSE(reopened->openReport().ranDDL());
        auto items = reopened->mainContext().fetch<Item>({.sortBy = {SortDescriptor{QStringLiteral("name")}}});
        ASSERT_TRUE(items.ok());
        EXPECT_EQ(names(items.value()),
                  (QStringList{QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("two")}));
    }

    // An existing destination is never overwritten.
    const QByteArray existing = fileBytes(copy);
    // The same call succeeded above, so the destination that now exists is the only thing that can
    // have changed its outcome.
    auto again = container->backupTo(copy);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, StoreError::Kind::BackupFailed);
    EXPECT_EQ(fileBytes(copy), existing);
}

TEST_F(StoreTest, PlanThatCannotBeUsedIsRefusedBeforeTheFileIsTouched)
{
    // A plan with no schemas and one whose versions go down from 2 to 1 are both unusable, as
    // stages need at least one version and rising order.
    MigrationPlan descending;
    descending.schemas = {schemaV2(), schemaV1()};
    for (const MigrationPlan& plan : {MigrationPlan{}, descending}) {
        auto opened = ModelContainer::open(path(), plan);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().kind, StoreError::Kind::InvalidSchema);
    }
    // The store path did not exist before, so an empty folder shows that the plan was checked
    // before any file was created.
    EXPECT_TRUE(folderEntries(folder()).isEmpty());
}

namespace {

// Every entry of the folder, FIFOs and links to nothing included.
QStringList everyEntry(const QString& folder)
{
    // QDir::System is the flag that brings FIFOs and dangling links into the listing; a plain file
    // listing would leave them out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Uses lstat, so a link is described itself and not what it points at. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value; if the call fails, the
// caller gets a zeroed status.
struct stat linkStatus(const QString& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

mode_t modeOf(const QString& path)
{
    // Masks off the file type, leaving the permission bits and the set-id and sticky bits, so a
    // result compares directly with a value such as 0600.
    return linkStatus(path).st_mode & 07777;
}

// Sets the process umask for the life of the object: the modes under test must not depend on
// the umask the tests happen to run with.
class ScopedUmask {
public:
    // umask sets the new mask and returns the old one in a single call, which is also the only
    // portable way to read it.
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_previous); }
    // A copy would put the old mask back a second time, perhaps after someone else had changed it.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

using Opener = std::function<StoreResult<std::unique_ptr<ModelContainer>>(const QString&)>;

} // namespace

TEST_F(StoreTest, PathThatIsNotARegularFileIsRefusedByEveryOpenWithoutBeingOpened)
{
    const QString elsewhere = path(QStringLiteral("elsewhere.store"));
    // Each case puts something at the store's path and names the kind of refusal expected. A
    // folder counts as unreadable, the others as not being a database.
    const struct {
        const char* label;
        std::function<void(const QString&)> make;
        StoreError::Kind kind;
    } cases[] = {
        // A FIFO held every open in the header check, waiting for a writer that never came.
        {"FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         StoreError::Kind::NotADatabase},
        {"link to a FIFO",
         [&elsewhere](const QString& p) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(elsewhere, p));
         },
         StoreError::Kind::NotADatabase},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, StoreError::Kind::Unreadable},
        // SQLite would create a store wherever a link to nothing points.
        {"link to nothing", [&elsewhere](const QString& p) { ASSERT_TRUE(QFile::link(elsewhere, p)); },
         StoreError::Kind::NotADatabase},
    };
    const struct {
        const char* label;
        Opener open;
    } openers[] = {
        {"with plan", [](const QString& p) { return ModelContainer::open(p, fullPlan()); }},
        {"with schema", [](const QString& p) { return ModelContainer::open(p, schemaV3()); }},
        {"read-only", [](const QString& p) { return ModelContainer::openReadOnly(p, schemaV3()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the folder between cases. The type comes from the entry itself, so a link is
        // removed as a link and only a real folder is removed with its content.
        for (const QString& entry : everyEntry(folder())) {
            if (S_ISDIR(linkStatus(path(entry)).st_mode))
                QDir(path(entry)).removeRecursively();
            else
                QFile::remove(path(entry));
        }
        ASSERT_TRUE(everyEntry(folder()).isEmpty());
        c.make(path());
        const QStringList before = everyEntry(folder());
        // The type is noted without following links, so the check at the end would notice a link
        // replaced by a regular file.
        const mode_t typeBefore = linkStatus(path()).st_mode & S_IFMT;

        for (const auto& opener : openers) {
            SCOPED_TRACE(opener.label);
            auto opened = opener.open(path());
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().kind, c.kind);
            EXPECT_TRUE(opened.error().description.contains(path())) << opened.error().description.toStdString();
        }
        // The raw open the repair uses, and the copy of a store, refuse it as well.
        EXPECT_FALSE(SqliteDatabase::open(path(), SqliteDatabase::OpenMode::ReadWrite).ok());
        EXPECT_FALSE(SqliteDatabase::open(path(), SqliteDatabase::OpenMode::ReadWriteCreate).ok());
        // This must not leave copy.store behind either; the folder comparison below covers it.
        EXPECT_FALSE(ModelContainer::copyStore(path(), path(QStringLiteral("copy.store"))).ok());

        EXPECT_EQ(everyEntry(folder()), before);
        EXPECT_EQ(linkStatus(path()).st_mode & S_IFMT, typeBefore);
        EXPECT_TRUE(everyEntry(path()).isEmpty()); // a folder stays empty
    }
}

TEST_F(StoreTest, LinkToAnotherUsersFileIsFollowedButNeverChangesItsOwnerOrMode)
{
    // Giving a file to another user takes root's rights, so without them the test is skipped
    // instead of failing.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own a file as another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const struct {
        const char* label;
        const char* file;
        QByteArray content;
        bool opens;
    } cases[] = {
        {"not a database", "theirs.json", QByteArray("{\"theirs\": true}\n"), false},
        // An empty file is an empty store: it opens, and keeps its owner and mode.
        {"empty", "theirs.store", QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString theirs = path(QString::fromLatin1(c.file));
        {
            QFile file(theirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0644), 0);
        // Removes the link left by the previous case, not the file it points at; QFile::link would
        // fail if the name were still taken.
        QFile::remove(path());
        ASSERT_TRUE(QFile::link(theirs, path()));

        {
            // The block closes the store before owner and mode are read, so changes made while
            // closing would be seen as well.
            auto opened = ModelContainer::open(path(), fullPlan());
            EXPECT_EQ(opened.ok(), c.opens);
            if (!c.opens) {
                // The content is compared only for the refused file, because the empty one has a
                // schema written into it when it opens.
                EXPECT_EQ(opened.error().kind, StoreError::Kind::NotADatabase);
                EXPECT_EQ(fileBytes(theirs), c.content);
            }
        }
        const struct stat status = linkStatus(theirs);
        EXPECT_EQ(status.st_uid, nobody->pw_uid);
        EXPECT_EQ(status.st_mode & 07777, 0644u);
        // The path must still be the link, not a new file put in its place.
        EXPECT_TRUE(S_ISLNK(linkStatus(path()).st_mode));
    }
}

TEST_F(StoreTest, ANewStoreAndTheFoldersMadeForItArePrivateAndExistingModesStay)
{
    // With this umask, folders would normally get 0777 & ~022 = 0755 and files 0666 & ~022 = 0644.
    // The 0700 and 0600 expected below can therefore only come from modes set on purpose.
    const ScopedUmask umask(022);
    const QString data = path(QStringLiteral("data"));
    const QString store = data + QStringLiteral("/quorbi/default.store");
    {
        auto container = openOrFail(fullPlan(), store);
        ASSERT_TRUE(container);
        ASSERT_TRUE(container->mainContext().insert(makeItem(QStringLiteral("private"))));
        ASSERT_TRUE(container->mainContext().save().ok());
        // Both folders are checked because each was missing: the outer one has to be as private as
        // the one that holds the store.
        EXPECT_EQ(modeOf(data), 0700u);
        EXPECT_EQ(modeOf(data + QStringLiteral("/quorbi")), 0700u);
        EXPECT_EQ(modeOf(store), 0600u);
        // SQLite gives the companions the store's mode.
        EXPECT_EQ(modeOf(store + QStringLiteral("-wal")), 0600u);
        EXPECT_EQ(modeOf(store + QStringLiteral("-shm")), 0600u);
    }

    // A folder and a store that exist keep the modes they have.
    const QString shared = path(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    const QString existing = shared + QStringLiteral("/default.store");
    {
        // Opening for writing creates the file and leaves it empty. It is then a valid empty
        // store, but one that already existed, so its mode must be left alone.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0644), 0);
    // The container is a temporary and closes at the end of this statement.
    ASSERT_TRUE(openOrFail(fullPlan(), existing));
    EXPECT_EQ(modeOf(shared), 0755u);
    EXPECT_EQ(modeOf(existing), 0644u);

    // The folder the program keeps its store in, made the same way.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("xdg/share"))));
    QString why;
    EXPECT_TRUE(StoreLocation::makeDataFolder(&why)) << why.toStdString();
    EXPECT_EQ(StoreLocation::defaultStorePath(), path(QStringLiteral("xdg/share/quorbi/default.store")));
    EXPECT_EQ(modeOf(path(QStringLiteral("xdg"))), 0700u);
    EXPECT_EQ(modeOf(path(QStringLiteral("xdg/share/quorbi"))), 0700u);
    EXPECT_TRUE(StoreLocation::makeDataFolder()); // already there: fine
    qputenv("XDG_DATA_HOME", savedDataHome);
}

TEST_F(StoreTest, CopiesNeverWriteOverOrThroughAnythingAtTheDestination)
{
    auto container = openOrFail(fullPlan());
    ASSERT_TRUE(container);
    ASSERT_TRUE(container->mainContext().insert(makeItem(QStringLiteral("kept"))));
    ASSERT_TRUE(container->mainContext().save().ok());

    const QString target = path(QStringLiteral("copy.store"));
    const QString pointedAt = path(QStringLiteral("pointed-at"));
    const QByteArray theirs("somebody else's bytes");
    // Three things that can already be at the destination. pointedAtExists tells whether the file
    // behind the link should be there after the attempt, exactly as it was before.
    const struct {
        const char* label;
        std::function<void()> make;
        bool pointedAtExists;
    } cases[] = {
        {"a file",
         [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(theirs);
         },
         false},
        {"a link to a file",
         [&] {
             QFile file(pointedAt);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(theirs);
             file.close();
             ASSERT_TRUE(QFile::link(pointedAt, target));
         },
         true},
        // The old check saw nothing there and had SQLite create the file the link points at.
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(pointedAt, target)); }, false},
    };
    const struct {
        const char* label;
        std::function<StoreResult<void>()> copy;
    } copies[] = {
        {"backup of the open store", [&] { return container->backupTo(target); }},
        {"copy of the file", [&] { return ModelContainer::copyStore(path(), target); }},
    };
    for (const auto& c : cases) {
        // Destination and pointed-at file are set up again for each copy, so all six combinations
        // start from the same state.
        for (const auto& copy : copies) {
            SCOPED_TRACE(std::string(c.label) + " / " + copy.label);
            QFile::remove(target);
            QFile::remove(pointedAt);
            c.make();
            const mode_t typeBefore = linkStatus(target).st_mode & S_IFMT;

            const auto copied = copy.copy();
            ASSERT_FALSE(copied.ok());
            EXPECT_EQ(copied.error().kind, StoreError::Kind::BackupFailed);
            EXPECT_TRUE(copied.error().description.contains(QStringLiteral("already exists")))
                << copied.error().description.toStdString();
            EXPECT_EQ(linkStatus(target).st_mode & S_IFMT, typeBefore);
            // Only a regular file is compared directly. For a link, the bytes of the file behind
            // it are checked further down.
            if (S_ISREG(typeBefore)) {
                EXPECT_EQ(fileBytes(target), theirs);
            }
            // For the link to nothing this has to stay false: had the copy followed the link, a
            // file would now exist at the place it names.
            EXPECT_EQ(QFileInfo::exists(pointedAt), c.pointedAtExists);
            if (c.pointedAtExists) {
                EXPECT_EQ(fileBytes(pointedAt), theirs);
            }
        }
    }

    // A copy made is the user's alone, whatever the umask.
    const ScopedUmask umask(022);
    QFile::remove(target);
    ASSERT_TRUE(container->backupTo(target).ok());
    EXPECT_EQ(modeOf(target), 0600u);

    // A copy that fails after its file was made removes that file, and only that.
    const QString damaged = path(QStringLiteral("damaged.store"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The source has SQLite's header over unusable pages, so it looks like a database at first
        // and the copy can only fail once it reads further.
        file.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, '\xff'));
    }
    const QString fromDamaged = path(QStringLiteral("from-damaged.store"));
    EXPECT_FALSE(ModelContainer::copyStore(damaged, fromDamaged).ok());
    // A leftover file would look like a finished copy, and it would block a second attempt, since
    // an existing destination is refused.
    EXPECT_FALSE(QFileInfo::exists(fromDamaged));
}
