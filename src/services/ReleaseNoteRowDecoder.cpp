/*
 * Converts a query result into notes, all or nothing. decode checks the column count, then gives
 * each row its own RowReader, which stores the first fault and turns the remaining reads of that
 * row into no-ops. That lets decode read all the cells without a check in between and test
 * failed() once before it keeps the note.
 */
#include "services/ReleaseNoteRowDecoder.h"

#include "platform/pg/BinaryValue.h"
#include "platform/pg/RowSet.h"

namespace quorbi {

namespace {

// Reads the cells of one row in order, keeping the first fault.
class RowReader {
public:
    RowReader(const pg::RowSet& rows, int row)
        : m_rows(rows)
        , m_row(row)
    {
    }

    // An empty answer means either NULL or a fault; failed() tells them apart.
    template <typename T, typename Read> std::optional<T> optional(int column, Read read)
    {
        // Without this a later fault would replace the first one in the message.
        if (failed())
            return std::nullopt;
        if (m_rows.isNull(m_row, column))
            return std::nullopt;
        auto value = read(m_rows.columnType(column), m_rows.value(m_row, column));
        if (!value) {
            fail(column, value.error().description);
            return std::nullopt;
        }
        return std::move(value).value();
    }

    template <typename T, typename Read> T required(int column, Read read)
    {
        if (failed())
            return T{};
        // Tested before calling optional, which accepts NULL without a fault.
        if (m_rows.isNull(m_row, column)) {
            fail(column, QStringLiteral("the value is missing (NULL)"));
            return T{};
        }
        // Past the NULL check, an empty answer means the read failed; the T{} put in its place
        // never leaves decode, which drops the note.
        return optional<T>(column, read).value_or(T{});
    }

    // The message doubles as the flag, which works because fail never writes an empty one.
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    void fail(int column, const QString& what)
    {
        // A NULL title in the first row gives: Row 1, column "title": the value is missing (NULL).
        // The name and the fault go in with one arg call, so a "%3" inside the name is not taken
        // for a placeholder.
        m_error = QStringLiteral("Row %1, column \"%2\": %3").arg(m_row + 1).arg(m_rows.columnName(column), what);
    }

    const pg::RowSet& m_rows;
    int m_row;
    QString m_error;
};

} // namespace

base::Result<QList<ReleaseNote>, QString> ReleaseNoteRowDecoder::decode(const pg::RowSet& rows)
{
    // Cells are read by position, so a result of another width is refused before any cell is
    // touched, even when it has no rows.
    if (rows.columnCount() != columnCount)
        return QStringLiteral("The result has %1 columns where %2 were expected")
            .arg(rows.columnCount())
            .arg(columnCount);
    using pg::BinaryValue;
    QList<ReleaseNote> notes;
    notes.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        RowReader reader(rows, row);
        ReleaseNote note;
        // These positions follow the query's SELECT list; change both together, along with
        // columnCount.
        note.id = reader.required<std::int64_t>(0, BinaryValue::integer);
        note.userId = reader.required<std::int64_t>(1, BinaryValue::integer);
        note.title = reader.required<QString>(2, BinaryValue::text);
        note.content = reader.required<QString>(3, BinaryValue::text);
        note.version = reader.optional<QString>(4, BinaryValue::text);
        note.type = reader.required<QString>(5, BinaryValue::text);
        note.releaseDate = reader.optional<QDateTime>(6, BinaryValue::dateTime);
        note.likesCount = reader.required<std::int64_t>(7, BinaryValue::integer);
        note.commentsCount = reader.required<std::int64_t>(8, BinaryValue::integer);
        note.createdAt = reader.required<QDateTime>(9, BinaryValue::dateTime);
        note.updatedAt = reader.required<QDateTime>(10, BinaryValue::dateTime);
        note.isDeleted = reader.required<bool>(11, BinaryValue::boolean);
        note.deletedAt = reader.optional<QDateTime>(12, BinaryValue::dateTime);
        // Returning here also discards the notes of earlier rows.
        if (reader.failed())
            return reader.error();
        notes.append(std::move(note));
    }
    return notes;
}

} // namespace quorbi
