#pragma once

#include <QSet>
#include <QString>

#include <vector>

namespace quorbi {

namespace store {
class SqliteDatabase;
}

// Adds columns that the current schema expects but that stores written by some earlier builds
// lack, working on the store's SQLite file directly, below the object store. It runs only after
// an attempt to open the store has failed and before the next one, on its own short-lived
// connection. It covers exactly the columns of expectedColumns(): it creates no table, adds no
// other column, and never looks at the tables of other record types.
class StoreSchemaRepair {
public:
    struct Column {
        QString name; // "ZFILEPATH"
        QString sqlType; // "VARCHAR"
    };
    struct Table {
        QString name; // "ZSHORTCUT"
        std::vector<Column> columns; // in the order they are added
    };

    // Built once, on first use.
    static const std::vector<Table>& expectedColumns();

    // Reports nothing to the caller; what it did and what failed goes to the database log, all
    // at error level. A missing file is left alone without a word.
    static void repairMissingColumns(const QString& storePath);

    // The column names of `table` on an open connection; empty when they cannot be read.
    static QSet<QString> existingColumns(const store::SqliteDatabase& database, const QString& table);
};

} // namespace quorbi
