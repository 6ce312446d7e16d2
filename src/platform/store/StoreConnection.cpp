/*
 * Pairs an open database with its schema and remembers which columns its tables really have, so
 * that column lookups need no query. The constructor does not read them: reloadColumns has to run
 * before the lookups can find anything, and again after a column is added. A table or column that
 * was not loaded simply answers false.
 */
#include "platform/store/StoreConnection.h"

#include <atomic>

namespace quorbi::store {

namespace {

// Numbers start at 1, and the atomic increment keeps them distinct across threads.
std::uint64_t nextSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// SQLite's rule for a declared type: anything naming INT is an integer column first; then
// CHAR, CLOB or TEXT make it a text column.
bool declaresText(const QString& declaredType)
{
    // The order decides mixed names: CHARINT contains both words and counts as an integer, while
    // VARCHAR counts as text.
    const QString upper = declaredType.toUpper();
    if (upper.contains(QLatin1String("INT")))
        return false;
    return upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB"))
        || upper.contains(QLatin1String("TEXT"));
}

} // namespace

StoreConnection::StoreConnection(std::unique_ptr<SqliteDatabase> database, VersionedSchema schema, bool readOnly)
    : m_database(std::move(database))
    , m_schema(std::move(schema))
    , m_readOnly(readOnly)
    , m_serial(nextSerial())
{
}

bool StoreConnection::hasColumn(const QString& table, const QString& column) const
{
    const auto found = m_columns.constFind(table);
    return found != m_columns.constEnd() && found->contains(column);
}

bool StoreConnection::hasTextAffinity(const QString& table, const QString& column) const
{
    const auto found = m_textColumns.constFind(table);
    return found != m_textColumns.constEnd() && found->contains(column);
}

StoreResult<void> StoreConnection::reloadColumns()
{
    auto tables = m_database->tableNames();
    if (!tables)
        return tables.error();
    QHash<QString, QSet<QString>> columns;
    QHash<QString, QSet<QString>> textColumns;
    for (const QString& table : tables.value()) {
        QSet<QString>& names = columns[table];
        for (const auto& [name, declaredType] : m_database->columnDeclarations(table)) {
            names.insert(name);
            if (declaresText(declaredType))
                textColumns[table].insert(name);
        }
    }
    // Both maps are replaced only here, so a failed table listing leaves the previous ones in
    // place.
    m_columns = std::move(columns);
    m_textColumns = std::move(textColumns);
    return {};
}

} // namespace quorbi::store
