#pragma once

#include "platform/pg/RowSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <cstdint>
#include <optional>

namespace quorbi {

// Rows in the server's binary form, built by hand. Cells are bytes as the server would send
// them; the encoders below make them.
class FakeRowSet final : public pg::RowSet {
public:
    struct Column {
        QString name;
        std::uint32_t type;
    };
    using Cell = std::optional<QByteArray>;

    explicit FakeRowSet(QList<Column> columns);

    // The columns of the release-notes query with the types the test server's table has.
    static QList<Column> releaseNoteColumns();
    // One well-formed release-notes row for those columns; `id` varies its values.
    static QList<Cell> releaseNoteRow(std::int64_t id);

    void addRow(QList<Cell> cells);
    QList<Cell>& row(int index) { return m_rows[index]; }
    QList<Column>& columns() { return m_columns; }

    static QByteArray int2(std::int16_t value);
    static QByteArray int4(std::int32_t value);
    static QByteArray int8(std::int64_t value);
    static QByteArray text(const QString& value);
    static QByteArray boolean(bool value);
    // Microseconds since 2000-01-01 UTC, as timestamp and timestamptz are sent.
    static QByteArray timestamp(std::int64_t microsSince2000);
    static QByteArray timestamp(const QDateTime& time);

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    QString columnName(int column) const override { return m_columns[column].name; }
    std::uint32_t columnType(int column) const override { return m_columns[column].type; }
    bool isNull(int row, int column) const override { return !m_rows[row][column].has_value(); }
    QByteArrayView value(int row, int column) const override;

private:
    QList<Column> m_columns;
    QList<QList<Cell>> m_rows;
};

} // namespace quorbi
