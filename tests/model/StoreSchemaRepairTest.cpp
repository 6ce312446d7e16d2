/*
 * Checks that the repair adds the columns on its fixed list that a store file lacks and leaves the
 * rest of the file alone. Most tests build a store, start a RepairLog, run repairMissingColumns()
 * on the path and then compare the columns, the rows and the logged lines. The log has to start
 * after the setup and right before the run under test, because it reports what was logged from its
 * creation on. Other cases cover paths that are absent, cannot be opened or hold no database, and
 * the lookup of existing columns by table name.
 */
#include "model/StoreSchemaRepair.h"

#include "support/StoreFile.h"

#include "platform/log/LogStore.h"
#include "platform/store/SqliteDatabase.h"
#include "schema-history/SchemaLineage.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace quorbi;

namespace {

// The repair's own log lines since the fixture began, as "category|level|message".
class RepairLog {
public:
    // Entries carry millisecond dates; starting on a fresh millisecond keeps out the lines of
    // whatever ran just before.
    RepairLog()
    {
        const QDateTime previous = QDateTime::currentDateTimeUtc();
        // Spins until the clock shows a later millisecond. If the constructor is entered at .123,
        // m_since becomes .124 or later, so a line stamped .123 lies before the range.
        do {
            m_since = QDateTime::currentDateTimeUtc();
        } while (m_since <= previous);
    }

    // Returns the message texts alone. Category and level are checked here for each line, so tests
    // need to compare only the texts. The log is read anew on each call, and lines without the
    // repair's prefix are skipped.
    QStringList lines() const
    {
        QStringList result;
        for (const log::LogEntry& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), m_since)) {
            if (!entry.message.startsWith(QLatin1StringView("StoreSchemaRepair: ")))
                continue;
            EXPECT_EQ(entry.category, QStringLiteral("database")) << entry.message.toStdString();
            EXPECT_EQ(entry.level, log::LogLevel::Error) << entry.message.toStdString();
            result << entry.message;
        }
        return result;
    }

private:
    // Lower bound for the entries that lines() asks for, set once in the constructor.
    QDateTime m_since;
};

// Builds the expected log lines in the order of the given columns, so a comparison also checks the
// order of the additions. For ZSHORTCUT and ZFILEPATH the line ends in "ZSHORTCUT.ZFILEPATH".
QStringList added(const QString& table, const QStringList& columns)
{
    QStringList lines;
    for (const QString& column : columns)
        lines << QStringLiteral("StoreSchemaRepair: added missing column %1.%2").arg(table, column);
    return lines;
}

// Listed in the order in which the repair adds them. New columns go to the end of a table, so this
// is also their order there.
const QStringList badgeColumns{"ZLAUNCHKEYBADGESCALE", "ZLAUNCHKEYBADGEPOSITION", "ZLAUNCHKEYBADGECOLOR",
                               "ZLAUNCHKEYBADGEHIDDEN"};

} // namespace

TEST(StoreSchemaRepair, ExpectedColumnsAreTheTwelveListedInOrder)
{
    // Flattens the list to one text per column, which pins the order of tables and columns as well
    // as the SQL types: 3 for shortcuts and 9 for settings.
    QStringList listed;
    for (const StoreSchemaRepair::Table& table : StoreSchemaRepair::expectedColumns()) {
        for (const StoreSchemaRepair::Column& column : table.columns)
            listed << table.name + '.' + column.name + ' ' + column.sqlType;
    }
    EXPECT_EQ(listed,
              QStringList({
                  "ZSHORTCUT.ZFILEPATH VARCHAR",
                  "ZSHORTCUT.ZTERMINALCOMMAND VARCHAR",
                  "ZSHORTCUT.ZTERMINALAPP VARCHAR",
                  "ZAPPSETTINGS.ZFILEICONSCALE FLOAT",
                  "ZAPPSETTINGS.ZCUSTOMFILESDATA BLOB",
                  "ZAPPSETTINGS.ZTERMINALCOMMANDICONSCALE FLOAT",
                  "ZAPPSETTINGS.ZMODIFIERDOUBLETAPKEY VARCHAR",
                  "ZAPPSETTINGS.ZTRACKPADGESTURETRIGGER VARCHAR",
                  "ZAPPSETTINGS.ZLAUNCHKEYBADGESCALE FLOAT",
                  "ZAPPSETTINGS.ZLAUNCHKEYBADGEPOSITION VARCHAR",
                  "ZAPPSETTINGS.ZLAUNCHKEYBADGECOLOR VARCHAR",
                  "ZAPPSETTINGS.ZLAUNCHKEYBADGEHIDDEN INTEGER",
              }));
}

TEST(StoreSchemaRepair, CurrentStoreIsLeftUntouchedAndNothingIsLogged)
{
    StoreFile store;
    store.createTables(*SchemaLineage::schema(15));
    // SQLite changes this number whenever the schema changes, so an equal value afterwards shows
    // that no column was added, not merely that the columns look the same.
    const int cookie = store.schemaCookie();
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(store.path());

    EXPECT_EQ(store.schemaCookie(), cookie);
    EXPECT_EQ(log.lines(), QStringList());
}

TEST(StoreSchemaRepair, MissingBadgeColumnsAreAddedInOrderEmptyAndRowsKept)
{
    StoreFile store;
    store.createTables(*SchemaLineage::schema(12)); // has the trackpad trigger, no badge columns
    // A row with two filled columns, to show that adding columns keeps the data already there.
    store.insertRow("ZAPPSETTINGS", 1, {{"ZGLOBALHOTKEY", QStringLiteral("⌥Space")}, {"ZRING1SCALE", 1.5}});
    const QStringList before = store.columns("ZAPPSETTINGS");
    const QStringList shortcutColumns = store.columns("ZSHORTCUT");
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(store.path());

    EXPECT_EQ(log.lines(), added("ZAPPSETTINGS", badgeColumns));
    EXPECT_EQ(store.columns("ZAPPSETTINGS"), before + badgeColumns);
    // This table already has its three listed columns, so the repair must not alter it.
    EXPECT_EQ(store.columns("ZSHORTCUT"), shortcutColumns);
    EXPECT_EQ(store.value("ZAPPSETTINGS", "ZGLOBALHOTKEY", 1), QVariant(QStringLiteral("⌥Space")));
    EXPECT_EQ(store.value("ZAPPSETTINGS", "ZRING1SCALE", 1), QVariant(1.5));
    // A row that existed before the repair has no value in the new columns; the repair fills in no
    // defaults.
    for (const QString& column : badgeColumns)
        EXPECT_EQ(store.value("ZAPPSETTINGS", column, 1), QVariant()) << column.toStdString();
}

TEST(StoreSchemaRepair, OldStoreGetsOnlyTheListedColumnsAndNoTables)
{
    // A version-1 store lacks far more than the twelve columns; only those are added, and the
    // tables of later record types are not created.
    StoreFile store;
    store.loadFixture("version-01.sql");
    const QStringList tables = store.tables();
    const QStringList ringColumns = store.columns("ZRING");
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(store.path());

    // All twelve columns are missing here: three for shortcuts, then five and the four badge
    // columns for settings.
    EXPECT_EQ(log.lines(),
              added("ZSHORTCUT", {"ZFILEPATH", "ZTERMINALCOMMAND", "ZTERMINALAPP"})
                  + added("ZAPPSETTINGS",
                          QStringList{"ZFILEICONSCALE", "ZCUSTOMFILESDATA", "ZTERMINALCOMMANDICONSCALE",
                                      "ZMODIFIERDOUBLETAPKEY", "ZTRACKPADGESTURETRIGGER"}
                              + badgeColumns));
    EXPECT_EQ(store.tables(), tables);
    EXPECT_EQ(store.columns("ZRING"), ringColumns);
    // Also missing from the old store, but not on the repair's list, so it must stay missing.
    EXPECT_FALSE(store.columns("ZAPPSETTINGS").contains("ZRING1SCALE"));
    EXPECT_EQ(store.value("ZSHORTCUT", "ZNAME", 1), QVariant(QStringLiteral("Files")));
    EXPECT_EQ(store.value("ZSHORTCUT", "ZFILEPATH", 1), QVariant());
}

TEST(StoreSchemaRepair, StoreWithoutShortcutTableStillHasItsSettingsRepaired)
{
    StoreFile store;
    // Has the five other listed settings columns and none for the badge, so exactly four additions
    // are expected.
    store.execute("CREATE TABLE ZAPPSETTINGS (Z_PK INTEGER PRIMARY KEY, ZID BLOB, ZFILEICONSCALE FLOAT, "
                  "ZCUSTOMFILESDATA BLOB, ZTERMINALCOMMANDICONSCALE FLOAT, ZMODIFIERDOUBLETAPKEY VARCHAR, "
                  "ZTRACKPADGESTURETRIGGER VARCHAR, ZCREATEDAT TIMESTAMP, ZUPDATEDAT TIMESTAMP)");
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(store.path());

    EXPECT_EQ(log.lines(), added("ZAPPSETTINGS", badgeColumns));
    // The missing shortcut table is passed over without a log line and is not created.
    EXPECT_EQ(store.tables(), QStringList({"ZAPPSETTINGS"}));
}

TEST(StoreSchemaRepair, SecondRunAddsNothing)
{
    StoreFile store;
    store.loadFixture("version-10.sql");
    // The first run does the real work. The columns, the cookie and the log are taken after it, so
    // the checks measure the second run alone.
    StoreSchemaRepair::repairMissingColumns(store.path());
    const QStringList columns = store.columns("ZAPPSETTINGS");
    const int cookie = store.schemaCookie();
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(store.path());

    EXPECT_EQ(log.lines(), QStringList());
    EXPECT_EQ(store.columns("ZAPPSETTINGS"), columns);
    EXPECT_EQ(store.schemaCookie(), cookie);
}

TEST(StoreSchemaRepair, FailedAdditionIsLoggedAndTheOthersStillRun)
{
    // A column present under another letter case is not seen as present; adding it fails with
    // SQLite's duplicate-column error, which is logged, and the next columns are still added.
    StoreFile store;
    // There is no settings table, so only the three shortcut columns are tried: one fails and two
    // are added.
    store.execute("CREATE TABLE ZSHORTCUT (Z_PK INTEGER PRIMARY KEY, ZNAME VARCHAR, zfilepath VARCHAR)");
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(store.path());

    EXPECT_EQ(log.lines(),
              QStringList({"StoreSchemaRepair: failed to add ZSHORTCUT.ZFILEPATH: duplicate column name: ZFILEPATH"})
                  + added("ZSHORTCUT", {"ZTERMINALCOMMAND", "ZTERMINALAPP"}));
    // The lower-case column stays as it was, and the two added ones follow it.
    EXPECT_EQ(store.columns("ZSHORTCUT"),
              QStringList({"Z_PK", "ZNAME", "zfilepath", "ZTERMINALCOMMAND", "ZTERMINALAPP"}));
}

TEST(StoreSchemaRepair, MissingFileIsNeitherCreatedNorLogged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("absent.store");
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(path);

    // SQLite can create a file when it opens a path that does not exist, so the repair has to
    // avoid that for an absent store.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(log.lines(), QStringList());
}

TEST(StoreSchemaRepair, StoreThatCannotBeOpenedIsReported)
{
    QTemporaryDir dir; // a folder where the store file should be
    const RepairLog log;

    // The path exists, so it does not count as an absent store. Opening it as a database fails,
    // and this case is logged.
    StoreSchemaRepair::repairMissingColumns(dir.path());

    EXPECT_EQ(log.lines(), QStringList({"StoreSchemaRepair: could not open store for repair"}));
}

TEST(StoreSchemaRepair, FileThatIsNotADatabaseIsSkippedSilentlyAndUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("garbage.store");
    const QByteArray garbage(4096, 'x');
    {
        // The file object goes out of scope with the block, which closes it and puts the bytes on
        // disk before the repair looks at them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    const RepairLog log;

    StoreSchemaRepair::repairMissingColumns(path);

    // Unlike a path that cannot be opened, content that is no database leaves no log line.
    EXPECT_EQ(log.lines(), QStringList());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(StoreSchemaRepair, TableNamesAreTakenAsNamesNotAsSql)
{
    StoreFile store;
    store.execute("CREATE TABLE ZAPPSETTINGS (Z_PK INTEGER PRIMARY KEY)");
    {
        // The connection lives in this block only, so it is closed before the tables are listed
        // below.
        auto opened = store::SqliteDatabase::open(store.path(), store::SqliteDatabase::OpenMode::ReadWrite);
        ASSERT_TRUE(opened);
        const store::SqliteDatabase& database = *opened.value();

        EXPECT_EQ(StoreSchemaRepair::existingColumns(database, "ZAPPSETTINGS"), QSet<QString>({"Z_PK"}));
        // The whole text is taken as the name of one table. No table has that name, so the result
        // is empty.
        EXPECT_TRUE(
            StoreSchemaRepair::existingColumns(database, "ZAPPSETTINGS); DROP TABLE ZAPPSETTINGS; --").isEmpty());
        // An unknown table gives an empty set and not an error, so an empty result stands for a
        // table that is not there.
        EXPECT_TRUE(StoreSchemaRepair::existingColumns(database, "ZNOTHING").isEmpty());
    }
    // The table is still there, so the DROP inside the name above was not run as a statement.
    EXPECT_EQ(store.tables(), QStringList({"ZAPPSETTINGS"}));
}
