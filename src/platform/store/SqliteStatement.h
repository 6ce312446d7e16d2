#pragma once

#include "platform/store/SchemaDescription.h"
#include "platform/store/StoreValue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace quorbi::store {

// One prepared SQLite statement, finalized when it goes. Parameters are always bound, never
// spliced into the SQL text; values convert to and from the store's column representation
// here and nowhere else.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement)
        : m_statement(statement)
    {
    }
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
    // As bind(), for a column whose declared type gives it text affinity although the
    // attribute is a number (a damaged or hand-made store). SQLite would turn a bound REAL into
    // text of 15 significant digits there; a Double or date is bound instead as the shortest
    // text that reads back as exactly the same number. Other values bind as bind() does.
    int bindIntoTextColumn(int index, const StoreValue& value);
    int bindText(int index, const QString& text);
    int bindInt64(int index, std::int64_t value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t columnInt64(int column) const;
    QString columnText(int column) const;

    // The column's value read as `type`. A value SQLite stored in another storage class (its
    // column was declared with another SQL type than the attribute's) is converted where that
    // is exact: text holding a decimal integer for Int and Bool (non-zero is true), text
    // holding a decimal number for Double and Date, an INTEGER for Double and Date, a whole
    // REAL for Int, a number for String (as its shortest decimal text). NULL and everything
    // else (text that is not exactly such a number, a blob that is not 16 bytes for a UUID, a
    // REAL that is not a whole number for an Int, NaN or an infinite date, text for Data or
    // UUID) read as no value: a damaged row never fails a read, and the caller decides what a
    // missing value means.
    StoreValue columnValue(int column, AttributeType type) const;

private:
    std::string_view columnUtf8(int column) const;

    sqlite3_stmt* m_statement = nullptr;
};

} // namespace quorbi::store
