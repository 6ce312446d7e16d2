#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace quorbi::pg {

// Rows of a query result as a decoder reads them: column names and types, and each cell's
// bytes in the server's binary form. The result of a query is one; tests build others.
class RowSet {
public:
    virtual ~RowSet() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual std::uint32_t columnType(int column) const = 0;
    virtual bool isNull(int row, int column) const = 0;
    // Valid while the row set lives.
    virtual QByteArrayView value(int row, int column) const = 0;
};

} // namespace quorbi::pg
