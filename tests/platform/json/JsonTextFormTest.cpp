/*
 * Pins the exact texts for UUIDs, Base64 bytes, dates and doubles. For the first three, a table of
 * spellings goes through the parser, and each accepted one is written back and compared with its
 * source, so a parser looser than the writer shows up. Doubles are tested in the writing direction
 * alone. The tests share no state.
 */
#include "platform/json/JsonTextForm.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorbi;
using namespace quorbi::json;

// Letter case is the one freedom: both cases parse, and the written form is upper case. The row
// without its first dash has an extra 0 at the end, which keeps it at the usual 36 characters, so
// a length check alone would let it through.
TEST(JsonTextForm, UuidTexts)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", true},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", false},
        {"E621E1F8C36C-495A-93FC-0C247A3E6E5F0", false},
        {"G621E1F8-C36C-495A-93FC-0C247A3E6E5F", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto uuid = JsonTextForm::parseUuid(QString::fromLatin1(c.text));
        EXPECT_EQ(uuid.has_value(), c.valid) << c.text;
        if (uuid) {
            EXPECT_EQ(JsonTextForm::uuidText(*uuid), QString::fromLatin1(c.text).toUpper()) << c.text;
        }
    }
}

// An empty text is valid and gives zero bytes, which is not the same as nullopt, the mark of a
// refusal. In "+/+/" the 6-bit values 62, 63, 62, 63 join to the bytes fb ff bf.
TEST(JsonTextForm, Base64Texts)
{
    struct Case {
        const char* text;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {"", QByteArray()},
        {"QQ==", QByteArray("A")},
        {"QUI=", QByteArray("AB")},
        {"QUJD", QByteArray("ABC")},
        {"+/+/", QByteArray::fromHex("fbffbf")},
        {"QQ", std::nullopt}, // padding is required
        {"Q=Q=", std::nullopt}, // padding only at the end
        {"QQ==QQ==", std::nullopt}, // two padded blocks
        {"QUJD\n", std::nullopt},
        {"Q UJ", std::nullopt},
        {"-_-_", std::nullopt}, // the URL alphabet is not the standard one
        {"===", std::nullopt},
        {"====", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto bytes = JsonTextForm::parseBase64(QString::fromLatin1(c.text));
        EXPECT_EQ(bytes.has_value(), c.bytes.has_value()) << c.text;
        if (bytes && c.bytes) {
            EXPECT_EQ(*bytes, *c.bytes) << c.text;
            EXPECT_EQ(JsonTextForm::base64Text(*bytes), QString::fromLatin1(c.text)) << c.text;
        }
    }
}

// Ranges follow the calendar: 29 February passes in 2024 and fails in 2023, and second 60 is
// refused. The 1969 value after the table lies 1 ms before the epoch; dividing -1 by 1000 toward
// zero would give 1970-01-01T00:00:00Z.
TEST(JsonTextForm, DateTexts)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2025-03-01T09:30:00Z", true},       {"2024-02-29T23:59:59Z", true},  {"0001-01-01T00:00:00Z", true},
        {"9999-12-31T23:59:59Z", true},       {"2023-02-29T00:00:00Z", false}, {"2025-13-01T00:00:00Z", false},
        {"2025-00-01T00:00:00Z", false},      {"2025-03-01T24:00:00Z", false}, {"2025-03-01T23:60:00Z", false},
        {"2025-03-01T23:59:60Z", false},      {"0000-01-01T00:00:00Z", false}, {"2025-03-01T09:30:00.000Z", false},
        {"2025-03-01T09:30:00+00:00", false}, {"2025-03-01T09:30:00z", false}, {"2025-03-01 09:30:00Z", false},
        {"2025-03-01T09:30:00", false},       {"+025-03-01T09:30:00Z", false}, {"", false},
    };
    for (const Case& c : cases) {
        const auto date = JsonTextForm::parseDate(QString::fromLatin1(c.text));
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(JsonTextForm::dateText(*date), QString::fromLatin1(c.text)) << c.text;
        }
    }
    // A fraction of a second is dropped, not rounded, also before 1970.
    EXPECT_EQ(JsonTextForm::dateText(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)),
              QStringLiteral("1969-12-31T23:59:59Z"));
    EXPECT_FALSE(JsonTextForm::dateText(QDateTime()).has_value());
}

// Digits are added only as far as the value needs them: 0.1 stays short, 0.30000000000000004 takes
// 17. -0.0 and 0.0 compare equal as numbers, so only the text can show that the sign is kept.
TEST(JsonTextForm, ShortestDoubles)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {400.0, "400"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {-0.0, "-0"},
        {0.0, "0"},
        {1e-7, "1e-07"},
        {-2.25, "-2.25"},
        {0.30000000000000004, "0.30000000000000004"},
        {5e-324, "5e-324"},
        // plain notation from 1e-4 up to 1e16, scientific outside
        {100000.0, "100000"},
        {1e15, "1000000000000000"},
        {9007199254740992.0, "9007199254740992"},
        {0.0001, "0.0001"},
        {-0.00012, "-0.00012"},
        {1e16, "1e+16"},
        {0.00001, "1e-05"},
        {1.5e300, "1.5e+300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonTextForm::shortestDouble(c.value), QByteArray(c.text)) << c.text;
    EXPECT_FALSE(JsonTextForm::shortestDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(JsonTextForm::shortestDouble(std::numeric_limits<double>::infinity()).has_value());
}
