#pragma once

#include "platform/store/SchemaDescription.h"
#include "platform/store/StoreValue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct sqlite3_stmt;

namespace quorbi::store {

// One prepared SQLite statement, finalized when it goes. Parameters are always bound, never
// spliced into the SQL text; values convert to and from the store's column representation
// here and nowhere else.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool isValid() const { return m_statement != nullptr; }
    sqlite3_stmt* handle() const { return m_statement; }

    // Parameter indices count from 1, as in SQLite. Empty text and empty data bind as
    // zero-length values, never as NULL; a UUID binds as its 16 bytes, a date as REAL seconds
    // since 2001-01-01, a Bool as 0 or 1. Returns the SQLite result code.
    int bind(int index, const StoreValue& value);
    int bindText(int index, const QString& text);
    int bindInt64(int index, std::int64_t value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t columnInt64(int column) const;
    QString columnText(int column) const;

    // The column's value read as `type`. NULL, and a stored value whose SQL type does not fit
    // the attribute (text in an Int column, a blob that is not 16 bytes for a UUID, a REAL
    // that is not a whole number for an Int), read as no value: a damaged row never fails a
    // read, and the caller decides what a missing value means.
    StoreValue columnValue(int column, AttributeType type) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace quorbi::store
