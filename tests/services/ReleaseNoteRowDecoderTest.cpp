// Decoding the release-notes rows from the server's binary form: every accepted column type,
// the optional columns, and the faults that drop every row with a message a user can act on.
#include "services/ReleaseNoteRowDecoder.h"

#include "platform/pg/TypeOid.h"
#include "support/FakeRowSet.h"

#include "QtPrinters.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

using namespace quorbi;

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

TEST(ReleaseNoteRowDecoder, ReadsEveryFieldInRowOrder)
{
    FakeRowSet rows(FakeRowSet::releaseNoteColumns());
    rows.addRow(FakeRowSet::releaseNoteRow(3));
    auto second = FakeRowSet::releaseNoteRow(-2);
    second[2] = FakeRowSet::text(QStringLiteral("Grüße – ünïcode"));
    second[4] = std::nullopt;
    second[6] = std::nullopt;
    second[12] = FakeRowSet::timestamp(utc(1999, 12, 31, 23, 59, 59, 999));
    second[11] = FakeRowSet::boolean(true);
    rows.addRow(second);

    const auto notes = ReleaseNoteRowDecoder::decode(rows);
    ASSERT_TRUE(notes) << notes.error().toStdString();
    ASSERT_EQ(notes->size(), 2);
    const ReleaseNote& first = notes->at(0);
    EXPECT_EQ(first.id, 3);
    EXPECT_EQ(first.userId, 7);
    EXPECT_EQ(first.title, QStringLiteral("Release 3"));
    EXPECT_EQ(first.content, QStringLiteral("Notes for release 3"));
    EXPECT_EQ(first.version, QStringLiteral("1.3"));
    EXPECT_EQ(first.type, QStringLiteral("feature"));
    EXPECT_EQ(first.releaseDate, utc(2024, 1, 4));
    EXPECT_EQ(first.likesCount, 30);
    EXPECT_EQ(first.commentsCount, 3);
    EXPECT_EQ(first.createdAt, utc(2024, 1, 1, 3));
    EXPECT_EQ(first.updatedAt, utc(2024, 1, 1, 0, 3));
    EXPECT_FALSE(first.isDeleted);
    EXPECT_FALSE(first.deletedAt);

    const ReleaseNote& other = notes->at(1);
    EXPECT_EQ(other.id, -2) << "negative values keep their sign at every width";
    EXPECT_EQ(other.likesCount, -20);
    EXPECT_EQ(other.commentsCount, -2);
    EXPECT_EQ(other.title, QStringLiteral("Grüße – ünïcode"));
    EXPECT_FALSE(other.version);
    EXPECT_FALSE(other.releaseDate);
    EXPECT_TRUE(other.isDeleted);
    EXPECT_EQ(other.deletedAt, utc(1999, 12, 31, 23, 59, 59, 999)) << "dates before 2000 count backwards";
}

TEST(ReleaseNoteRowDecoder, AcceptsEveryIntegerAndTextWidthOfItsKind)
{
    using namespace pg::TypeOid;
    auto columns = FakeRowSet::releaseNoteColumns();
    columns[0].type = int2;
    columns[1].type = int8;
    columns[2].type = varchar;
    columns[3].type = bpchar;
    columns[5].type = name;
    columns[6].type = timestamp;
    FakeRowSet rows(columns);
    auto row = FakeRowSet::releaseNoteRow(5);
    row[0] = FakeRowSet::int2(-32768);
    row[1] = FakeRowSet::int8(std::numeric_limits<std::int64_t>::max() - 1);
    row[3] = FakeRowSet::text(QStringLiteral("padded   "));
    rows.addRow(row);

    const auto notes = ReleaseNoteRowDecoder::decode(rows);
    ASSERT_TRUE(notes) << notes.error().toStdString();
    EXPECT_EQ(notes->at(0).id, -32768);
    EXPECT_EQ(notes->at(0).userId, std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_EQ(notes->at(0).content, QStringLiteral("padded   "));
    EXPECT_EQ(notes->at(0).releaseDate, utc(2024, 1, 6));
}

TEST(ReleaseNoteRowDecoder, NoRowsAreNoNotes)
{
    FakeRowSet rows(FakeRowSet::releaseNoteColumns());
    const auto notes = ReleaseNoteRowDecoder::decode(rows);
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->isEmpty());
}

struct FaultCase {
    const char* name;
    int column;
    // Replaces the column's type, so the first row already fails.
    std::optional<std::uint32_t> type;
    // Replaces the second row's cell.
    FakeRowSet::Cell cell;
    const char* expected;
};

class ReleaseNoteRowDecoderFaults : public ::testing::TestWithParam<FaultCase> { };

TEST_P(ReleaseNoteRowDecoderFaults, DropEveryRowAndSayWhereAndWhat)
{
    const FaultCase& fault = GetParam();
    auto columns = FakeRowSet::releaseNoteColumns();
    if (fault.type)
        columns[fault.column].type = *fault.type;
    FakeRowSet rows(columns);
    rows.addRow(FakeRowSet::releaseNoteRow(1));
    auto bad = FakeRowSet::releaseNoteRow(2);
    bad[fault.column] = fault.cell;
    rows.addRow(bad);
    rows.addRow(FakeRowSet::releaseNoteRow(3));

    const auto notes = ReleaseNoteRowDecoder::decode(rows);
    ASSERT_FALSE(notes);
    EXPECT_EQ(notes.error(), QString::fromUtf8(fault.expected));
}

using namespace pg::TypeOid;
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseNoteRowDecoderFaults,
    ::testing::Values(
        FaultCase{"NullTitle", 2, {}, std::nullopt, "Row 2, column \"title\": the value is missing (NULL)"},
        FaultCase{"NullId", 0, {}, std::nullopt, "Row 2, column \"id\": the value is missing (NULL)"},
        FaultCase{"NullCreatedAt", 9, {}, std::nullopt, "Row 2, column \"created_at\": the value is missing (NULL)"},
        FaultCase{"NullIsDeleted", 11, {}, std::nullopt, "Row 2, column \"is_deleted\": the value is missing (NULL)"},
        FaultCase{"NumericCount", 7, numeric, QByteArray("\0\1\0\0\0\0\0\1", 8),
                  "Row 1, column \"likes_count\": expected an integer, found numeric"},
        FaultCase{"IntegerTitle", 2, int4, FakeRowSet::int4(1), "Row 1, column \"title\": expected text, found int4"},
        FaultCase{"DateColumnOfDates", 6, date, FakeRowSet::int4(1),
                  "Row 1, column \"release_date\": expected a date and time, found date"},
        FaultCase{"TextBoolean", 11, text, FakeRowSet::text(QStringLiteral("f")),
                  "Row 1, column \"is_deleted\": expected a boolean, found text"},
        FaultCase{"UnknownType", 1, 99999, FakeRowSet::int4(1),
                  "Row 1, column \"user_id\": expected an integer, found type 99999"},
        FaultCase{"InfiniteFuture",
                  10,
                  {},
                  FakeRowSet::timestamp(std::numeric_limits<std::int64_t>::max()),
                  "Row 2, column \"updated_at\": an infinite date and time cannot be shown"},
        FaultCase{"InfinitePastInOptionalColumn",
                  12,
                  {},
                  FakeRowSet::timestamp(std::numeric_limits<std::int64_t>::min()),
                  "Row 2, column \"deleted_at\": an infinite date and time cannot be shown"},
        FaultCase{
            "ShortInteger", 0, {}, FakeRowSet::int4(2), "Row 2, column \"id\": 4 bytes is not a valid int8 value"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReleaseNoteRowDecoder, ARowShapeOtherThanTheQueryIsRefused)
{
    auto columns = FakeRowSet::releaseNoteColumns();
    columns.removeLast();
    FakeRowSet rows(columns);
    const auto notes = ReleaseNoteRowDecoder::decode(rows);
    ASSERT_FALSE(notes);
    EXPECT_EQ(notes.error(), QStringLiteral("The result has 12 columns where 13 were expected"));
}

} // namespace
