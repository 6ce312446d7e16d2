/*
 * Builds, fills and inspects a temporary SQLite store for tests. Each operation opens its own
 * connection and closes it before returning, so no lock or connection setting carries over to the
 * next call. Fixtures and generated table definitions both run through execute(), while value()
 * picks its column out of what row() read. Failing SQL text and bad row lookups are recorded as
 * test failures, and the method still returns to its caller.
 */
#include "support/StoreFile.h"

#include "platform/store/SchemaDescription.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Table and column names cannot be bound as parameters, so they are spliced into the SQL as quoted
// identifiers with inner quotes doubled: a"b becomes "a""b".
QByteArray quoted(const QString& identifier)
{
    QByteArray utf8 = identifier.toUtf8();
    utf8.replace('"', "\"\"");
    return '"' + utf8 + '"';
}

// Closes on scope exit. Declare it before any Statement that uses it: locals are destroyed in
// reverse order, and sqlite3_close() refuses a connection whose statements are not finalized.
struct Connection {
    sqlite3* handle = nullptr;
    ~Connection() { sqlite3_close(handle); }
};

struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

} // namespace

// m_dir is declared before m_path and so exists when the path is built. No store file is made
// here; the first open() creates it.
StoreFile::StoreFile()
    : m_path(m_dir.filePath(QStringLiteral("default.store")))
{
}

bool StoreFile::exists() const
{
    return QFileInfo::exists(m_path);
}

// The caller owns the handle and wraps it in a Connection. SQLITE_OPEN_CREATE makes a missing
// file, so even a read such as tables() can turn exists() true.
sqlite3* StoreFile::open() const
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << m_path.toStdString() << ": " << sqlite3_errmsg(handle);
    }
    // Lets a statement wait up to two seconds for a lock held by another connection instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(handle, 2000);
    return handle;
}

// sqlite3_exec() runs the statements in order and stops at the first that fails. Earlier ones stay
// applied, unless the text opened a transaction, which closing the connection rolls back.
void StoreFile::execute(const QString& sql)
{
    Connection connection{open()};
    char* error = nullptr;
    if (sqlite3_exec(connection.handle, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << (error ? error : "?") << "\n" << sql.toStdString();
        sqlite3_free(error);
    }
}

// ASSERT_TRUE returns from this method only, so the caller goes on after a missing fixture unless
// it checks for a fatal failure.
void StoreFile::loadFixture(const QString& name)
{
    QFile file(QStringLiteral(QUORBI_FIXTURES_DIR "/stores/") + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    execute(QString::fromUtf8(file.readAll()));
}

QStringList StoreFile::tables() const
{
    Connection connection{open()};
    Statement statement;
    sqlite3_prepare_v2(connection.handle,
                       "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                       -1, &statement.handle, nullptr);
    QStringList result;
    while (sqlite3_step(statement.handle) == SQLITE_ROW)
        result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0)));
    return result;
}

QStringList StoreFile::columns(const QString& table) const
{
    Connection connection{open()};
    Statement statement;
    sqlite3_prepare_v2(connection.handle, "SELECT name FROM pragma_table_info(?) ORDER BY cid", -1, &statement.handle,
                       nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement.handle, 1, name.constData(), -1, SQLITE_TRANSIENT);
    QStringList result;
    while (sqlite3_step(statement.handle) == SQLITE_ROW)
        result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0)));
    return result;
}

namespace {

// Gives -1 when no row comes back. That includes SQL that cannot be prepared, since stepping a
// null statement is an error and not SQLITE_ROW; rowCount() of a missing table is therefore -1,
// not 0.
int pragmaInteger(sqlite3* handle, const char* sql)
{
    Statement statement;
    sqlite3_prepare_v2(handle, sql, -1, &statement.handle, nullptr);
    return sqlite3_step(statement.handle) == SQLITE_ROW ? sqlite3_column_int(statement.handle, 0) : -1;
}

} // namespace

int StoreFile::userVersion() const
{
    Connection connection{open()};
    return pragmaInteger(connection.handle, "PRAGMA user_version");
}

int StoreFile::schemaCookie() const
{
    Connection connection{open()};
    return pragmaInteger(connection.handle, "PRAGMA schema_version");
}

int StoreFile::rowCount(const QString& table) const
{
    Connection connection{open()};
    return pragmaInteger(connection.handle, ("SELECT count(*) FROM " + quoted(table)).constData());
}

namespace {

// Goes by the storage class of this one value, not the column's declared type, because SQLite can
// hold different classes in one column.
QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
    default: {
        const void* blob = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        // An empty blob stays an empty (not null) byte array.
        return QVariant(size ? QByteArray(static_cast<const char*>(blob), size) : QByteArray(""));
    }
    }
}

} // namespace

std::optional<QVariant> StoreFile::value(const QString& table, const QString& column, qint64 pk) const
{
    // A row that exists has at least Z_PK, so an empty map means no row was read. Column names
    // must match the declared ones exactly, including case.
    const std::map<QString, QVariant> values = row(table, pk);
    if (values.empty())
        return std::nullopt;
    const auto found = values.find(column);
    if (found == values.end()) {
        ADD_FAILURE() << "no column " << column.toStdString() << " in " << table.toStdString();
        return std::nullopt;
    }
    return found->second;
}

std::map<QString, QVariant> StoreFile::row(const QString& table, qint64 pk) const
{
    Connection connection{open()};
    Statement statement;
    const QByteArray sql = "SELECT * FROM " + quoted(table) + " WHERE Z_PK = ?";
    if (sqlite3_prepare_v2(connection.handle, sql.constData(), -1, &statement.handle, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(connection.handle) << ": " << sql.toStdString();
        return {};
    }
    sqlite3_bind_int64(statement.handle, 1, pk);
    std::map<QString, QVariant> values;
    if (sqlite3_step(statement.handle) != SQLITE_ROW)
        return values;
    for (int column = 0; column < sqlite3_column_count(statement.handle); ++column)
        values[QString::fromUtf8(sqlite3_column_name(statement.handle, column))] =
            columnValue(statement.handle, column);
    return values;
}

namespace {

// The declared type sets the column's affinity, which can change what is read back: FLOAT turns a
// stored integer 3 into 3.0, while TIMESTAMP has numeric affinity and turns 3.0 into the integer
// 3.
const char* sqlType(quorbi::store::AttributeType type)
{
    using quorbi::store::AttributeType;
    switch (type) {
    case AttributeType::String:
        return "VARCHAR";
    case AttributeType::Int:
    case AttributeType::Bool:
        return "INTEGER";
    case AttributeType::Double:
        return "FLOAT";
    case AttributeType::Date:
        return "TIMESTAMP";
    case AttributeType::Data:
    case AttributeType::UUID:
        return "BLOB";
    }
    return "BLOB";
}

} // namespace

// The attribute createdAt of an entity Item becomes column ZCREATEDAT of table ZITEM. The tables
// must not exist yet, since CREATE TABLE fails on a name already taken.
void StoreFile::createTables(const quorbi::store::VersionedSchema& schema)
{
    QByteArray sql;
    for (const auto& entity : schema.models) {
        sql += "CREATE TABLE " + quoted("Z" + entity.name.toUpper()) + " (Z_PK INTEGER PRIMARY KEY";
        for (const auto& attribute : entity.attributes)
            sql += ", " + quoted("Z" + attribute.name.toUpper()) + ' ' + sqlType(attribute.type);
        sql += ");\n";
    }
    // Stamped last: a failed CREATE TABLE ends the batch, so the version is set only once all the
    // tables exist.
    sql += "PRAGMA user_version = " + QByteArray::number(schema.versionIdentifier.major) + ";\n";
    execute(QString::fromUtf8(sql));
}

// Column names and values come from two passes over the same map, whose fixed key order keeps them
// aligned. With ZNAME and ZPOSITION the SQL ends in VALUES (?, ?, ?); Z_PK binds at 1 and the
// columns at 2 and 3.
void StoreFile::insertRow(const QString& table, qint64 pk, const std::map<QString, QVariant>& values)
{
    QByteArray sql = "INSERT INTO " + quoted(table) + " (Z_PK";
    QByteArray placeholders = "?";
    for (const auto& [column, value] : values) {
        sql += ", " + quoted(column);
        placeholders += ", ?";
    }
    sql += ") VALUES (" + placeholders + ")";

    Connection connection{open()};
    Statement statement;
    ASSERT_EQ(sqlite3_prepare_v2(connection.handle, sql.constData(), -1, &statement.handle, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection.handle) << ": " << sql.toStdString();
    sqlite3_bind_int64(statement.handle, 1, pk);
    int index = 2;
    for (const auto& [column, value] : values) {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(statement.handle, index);
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Bool:
            sqlite3_bind_int64(statement.handle, index, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(statement.handle, index, value.toDouble());
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes; text is gone at the end of this case,
            // before the statement is stepped.
            sqlite3_bind_text(statement.handle, index, text.constData(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray blob = value.toByteArray();
            sqlite3_bind_blob(statement.handle, index, blob.constData(), static_cast<int>(blob.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        }
        ++index;
    }
    ASSERT_EQ(sqlite3_step(statement.handle), SQLITE_DONE) << sqlite3_errmsg(connection.handle);
}
