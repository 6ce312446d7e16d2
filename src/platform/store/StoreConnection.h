#pragma once

#include "platform/store/SchemaDescription.h"
#include "platform/store/SqliteDatabase.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>

namespace quorbi::store {

// The state a container shares with its contexts: the connection, the schema it was opened
// for, and the columns each table really has. Contexts hold it weakly, so closing the
// container closes the file even while a context is still around.
class StoreConnection {
public:
    StoreConnection(std::unique_ptr<SqliteDatabase> database, VersionedSchema schema, bool readOnly);

    SqliteDatabase& database() const { return *m_database; }
    const VersionedSchema& schema() const { return m_schema; }
    bool isReadOnly() const { return m_readOnly; }
    // Distinguishes open stores for record identity; never reused within a process.
    std::uint64_t serial() const { return m_serial; }

    bool hasTable(const QString& table) const { return m_columns.contains(table); }
    bool hasColumn(const QString& table, const QString& column) const;
    const QHash<QString, QSet<QString>>& columns() const { return m_columns; }
    // Whether the column's declared type gives it SQLite's text affinity (VARCHAR, TEXT, ...),
    // under which a bound number is stored as text.
    bool hasTextAffinity(const QString& table, const QString& column) const;
    // Re-reads the tables and columns after the schema changed.
    StoreResult<void> reloadColumns();

private:
    std::unique_ptr<SqliteDatabase> m_database;
    VersionedSchema m_schema;
    bool m_readOnly;
    std::uint64_t m_serial;
    QHash<QString, QSet<QString>> m_columns;
    QHash<QString, QSet<QString>> m_textColumns; // table -> columns with text affinity
};

} // namespace quorbi::store
