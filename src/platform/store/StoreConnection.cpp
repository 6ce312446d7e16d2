#include "platform/store/StoreConnection.h"

#include <atomic>

namespace quorbi::store {

namespace {

std::uint64_t nextSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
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

StoreResult<void> StoreConnection::reloadColumns()
{
    auto tables = m_database->tableNames();
    if (!tables)
        return tables.error();
    QHash<QString, QSet<QString>> columns;
    for (const QString& table : tables.value()) {
        const QStringList names = m_database->columnNames(table);
        columns.insert(table, QSet<QString>(names.begin(), names.end()));
    }
    m_columns = std::move(columns);
    return {};
}

} // namespace quorbi::store
