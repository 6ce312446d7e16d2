/*
 * Builds query results in PostgreSQL's binary format without a database. The static encoders turn
 * values into cell bytes, addRow() stores a list of cells, and value() hands out views of them. A
 * row's cells must follow the order and types of the columns given to the constructor, because
 * nothing here checks that they match.
 */
#include "support/FakeRowSet.h"

#include "platform/pg/TypeOid.h"

#include <QTimeZone>

namespace quorbi {

namespace {

// Fills the bytes from the last to the first, lowest bits first: the 16-bit value 258 (0x0102)
// becomes 01 02. Negative values keep their two's complement form, so -2 becomes ff fe.
template <typename T> QByteArray bigEndian(T value)
{
    QByteArray bytes(static_cast<qsizetype>(sizeof(T)), '\0');
    auto raw = static_cast<std::uint64_t>(value);
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        bytes[i] = static_cast<char>(raw & 0xff);
        raw >>= 8;
    }
    return bytes;
}

} // namespace

FakeRowSet::FakeRowSet(QList<Column> columns)
    : m_columns(std::move(columns))
{
}

// Thirteen columns, in the same order as the cells of releaseNoteRow(); change both together.
QList<FakeRowSet::Column> FakeRowSet::releaseNoteColumns()
{
    namespace oid = pg::TypeOid;
    return {{QStringLiteral("id"), oid::int8},
            {QStringLiteral("user_id"), oid::int4},
            {QStringLiteral("title"), oid::text},
            {QStringLiteral("content"), oid::text},
            {QStringLiteral("version"), oid::varchar},
            {QStringLiteral("type"), oid::text},
            {QStringLiteral("release_date"), oid::timestamptz},
            {QStringLiteral("likes_count"), oid::int4},
            {QStringLiteral("comments_count"), oid::int2},
            {QStringLiteral("created_at"), oid::timestamptz},
            {QStringLiteral("updated_at"), oid::timestamp},
            {QStringLiteral("is_deleted"), oid::boolean},
            {QStringLiteral("deleted_at"), oid::timestamptz}};
}

// Values derive from the id, so tests can predict them: id 3 gives 30 likes, 3 comments, a release
// on 4 January 2024, creation at 03:00 and an update at 00:03 on 1 January. The row is only
// returned; addRow() stores it.
QList<FakeRowSet::Cell> FakeRowSet::releaseNoteRow(std::int64_t id)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    return {int8(id),
            int4(7),
            text(QStringLiteral("Release %1").arg(id)),
            text(QStringLiteral("Notes for release %1").arg(id)),
            text(QStringLiteral("1.%1").arg(id)),
            text(QStringLiteral("feature")),
            timestamp(base.addDays(id)),
            int4(static_cast<std::int32_t>(id * 10)),
            int2(static_cast<std::int16_t>(id)),
            timestamp(base.addSecs(id * 3600)),
            timestamp(base.addSecs(id * 60)),
            boolean(false),
            std::nullopt};
}

void FakeRowSet::addRow(QList<Cell> cells)
{
    m_rows.append(std::move(cells));
}

QByteArray FakeRowSet::int2(std::int16_t value)
{
    return bigEndian(value);
}

QByteArray FakeRowSet::int4(std::int32_t value)
{
    return bigEndian(value);
}

QByteArray FakeRowSet::int8(std::int64_t value)
{
    return bigEndian(value);
}

QByteArray FakeRowSet::text(const QString& value)
{
    return value.toUtf8();
}

QByteArray FakeRowSet::boolean(bool value)
{
    return QByteArray(1, value ? '\1' : '\0');
}

QByteArray FakeRowSet::timestamp(std::int64_t microsSince2000)
{
    return bigEndian(microsSince2000);
}

// Milliseconds since 2000 times 1000: one second past the epoch gives 1000000. Earlier times come
// out negative.
QByteArray FakeRowSet::timestamp(const QDateTime& time)
{
    const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    return timestamp(epoch.msecsTo(time) * 1000);
}

// A NULL cell gives a null view. Other views point into the stored cell and copy nothing, so they
// must not outlive it. Both indexes must be in range.
QByteArrayView FakeRowSet::value(int row, int column) const
{
    const Cell& cell = m_rows[row][column];
    return cell ? QByteArrayView(*cell) : QByteArrayView();
}

} // namespace quorbi
