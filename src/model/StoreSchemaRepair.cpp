#include "model/StoreSchemaRepair.h"

#include "shared/AppLogger.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace quorbi {

namespace {

constexpr int busyTimeoutMilliseconds = 2000;

// An SQL identifier in double quotes, inner quotes doubled, so that no name can change the
// statement it is put into.
QByteArray quotedIdentifier(const QString& name)
{
    QByteArray utf8 = name.toUtf8();
    utf8.replace('"', "\"\"");
    return '"' + utf8 + '"';
}

bool tableExists(sqlite3* database, const QString& table)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?;", -1, &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

} // namespace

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

QSet<QString> StoreSchemaRepair::existingColumns(sqlite3* database, const QString& table)
{
    QSet<QString> columns;
    sqlite3_stmt* statement = nullptr;
    // The table-valued form of table_info takes the table name as a bound value.
    if (sqlite3_prepare_v2(database, "SELECT name FROM pragma_table_info(?);", -1, &statement, nullptr) == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                columns.insert(QString::fromUtf8(text));
        }
    }
    sqlite3_finalize(statement);
    return columns;
}

void StoreSchemaRepair::repairMissingColumns(const QString& storePath)
{
    if (storePath.isEmpty() || !QFileInfo::exists(storePath))
        return;

    const Logger& log = AppLogger::database();
    sqlite3* database = nullptr;
    // Read-write without create: the file exists, and a repair must never make a new one.
    const int opened = sqlite3_open_v2(storePath.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK || !database) {
        if (database)
            sqlite3_close(database);
        log.error("StoreSchemaRepair: could not open store for repair");
        return;
    }
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);

    for (const Table& table : expectedColumns()) {
        if (!tableExists(database, table.name))
            continue;
        const QSet<QString> existing = existingColumns(database, table.name);
        for (const Column& column : table.columns) {
            if (existing.contains(column.name))
                continue;
            const QByteArray statement = "ALTER TABLE " + quotedIdentifier(table.name) + " ADD COLUMN "
                + quotedIdentifier(column.name) + ' ' + column.sqlType.toLatin1() + ';';
            if (sqlite3_exec(database, statement.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                log.error("StoreSchemaRepair: added missing column %s.%s", table.name, column.name);
            else
                log.error("StoreSchemaRepair: failed to add %s.%s: %s", table.name, column.name,
                          sqlite3_errmsg(database));
        }
    }
    sqlite3_close(database);
}

} // namespace quorbi
