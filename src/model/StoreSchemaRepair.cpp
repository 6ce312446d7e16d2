/*
 * Compares the tables of an existing SQLite store file with a fixed list of columns and adds the
 * ones that are absent. repairMissingColumns goes through expectedColumns table by table, reads
 * the present names through existingColumns and makes one addColumn call per gap. Columns already
 * there are passed over, so a second run on a repaired file adds nothing.
 */
#include "model/StoreSchemaRepair.h"

#include "platform/store/SqliteDatabase.h"
#include "shared/AppLogger.h"

#include <QFileInfo>

namespace quorbi {

const std::vector<StoreSchemaRepair::Table>& StoreSchemaRepair::expectedColumns()
{
    static const std::vector<Table> expected = {
        {QStringLiteral("ZSHORTCUT"),
         {
             {QStringLiteral("ZFILEPATH"), QStringLiteral("VARCHAR")},
             {QStringLiteral("ZTERMINALCOMMAND"), QStringLiteral("VARCHAR")},
             {QStringLiteral("ZTERMINALAPP"), QStringLiteral("VARCHAR")},
         }},
        {QStringLiteral("ZAPPSETTINGS"),
         {
             {QStringLiteral("ZFILEICONSCALE"), QStringLiteral("FLOAT")},
             {QStringLiteral("ZCUSTOMFILESDATA"), QStringLiteral("BLOB")},
             {QStringLiteral("ZTERMINALCOMMANDICONSCALE"), QStringLiteral("FLOAT")},
             {QStringLiteral("ZMODIFIERDOUBLETAPKEY"), QStringLiteral("VARCHAR")},
             {QStringLiteral("ZTRACKPADGESTURETRIGGER"), QStringLiteral("VARCHAR")},
             {QStringLiteral("ZLAUNCHKEYBADGESCALE"), QStringLiteral("FLOAT")},
             {QStringLiteral("ZLAUNCHKEYBADGEPOSITION"), QStringLiteral("VARCHAR")},
             {QStringLiteral("ZLAUNCHKEYBADGECOLOR"), QStringLiteral("VARCHAR")},
             {QStringLiteral("ZLAUNCHKEYBADGEHIDDEN"), QStringLiteral("INTEGER")},
         }},
    };
    return expected;
}

QSet<QString> StoreSchemaRepair::existingColumns(const store::SqliteDatabase& database, const QString& table)
{
    const QStringList names = database.columnNames(table);
    // Names are compared exactly, including case, so the expected list must spell them as the
    // database reports them.
    return QSet<QString>(names.begin(), names.end());
}

void StoreSchemaRepair::repairMissingColumns(const QString& storePath)
{
    if (storePath.isEmpty() || !QFileInfo::exists(storePath))
        return;

    const log::Logger& log = AppLogger::database();
    // Read-write without create: the file exists, and a repair must never make a new one.
    const auto opened = store::SqliteDatabase::open(storePath, store::SqliteDatabase::OpenMode::ReadWrite);
    if (!opened) {
        log.error("StoreSchemaRepair: could not open store for repair");
        return;
    }
    const store::SqliteDatabase& database = *opened.value();

    for (const Table& table : expectedColumns()) {
        if (!database.tableExists(table.name))
            continue;
        // If the names cannot be read, this set is empty and each expected column looks missing.
        // SQLite refuses a second column of the same name, so those attempts end in the failure
        // message.
        const QSet<QString> existing = existingColumns(database, table.name);
        for (const Column& column : table.columns) {
            if (existing.contains(column.name))
                continue;
            // Each column stands alone: a failure is logged and the loop goes on, and columns
            // added earlier stay. With ZFILEPATH present and both terminal columns absent,
            // ZSHORTCUT gets two calls.
            if (database.addColumn(table.name, column.name, column.sqlType))
                log.error("StoreSchemaRepair: added missing column %s.%s", table.name, column.name);
            else
                log.error("StoreSchemaRepair: failed to add %s.%s: %s", table.name, column.name,
                          database.lastErrorMessage());
        }
    }
}

} // namespace quorbi
