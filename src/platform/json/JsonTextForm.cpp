/*
 * Turns doubles, UUIDs, byte arrays and dates into the text that stands for them in JSON, and
 * turns all but doubles back again. The parsers check the shape of a text by hand before building
 * the Qt value, so looser spellings that Qt would take are refused. Conversions that can fail
 * report it as nullopt, and nothing is kept between calls.
 */
#include "platform/json/JsonTextForm.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>

namespace quorbi::json {

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool isBase64Character(char16_t u)
{
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+' || u == u'/';
}

// Reads `count` decimal digits at `offset`; -1 when any of them is not a digit.
int digitsAt(QStringView text, qsizetype offset, int count)
{
    // The caller must already know that offset + count lies within the text. For "42" the value
    // goes 0, 4, then 4 * 10 + 2 = 42; a real result is never negative, which leaves -1 free as
    // the failure mark.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t u = text[offset + i].unicode();
        if (u < u'0' || u > u'9')
            return -1;
        value = value * 10 + (u - u'0');
    }
    return value;
}

} // namespace

std::optional<QByteArray> JsonTextForm::shortestDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Plain notation for magnitudes from 1e-4 up to (not including) 1e16, as the documents we
    // read were written: 100000 stays "100000", not "1e+05". Outside that range the shortest
    // scientific form ("1e-07", "1e+16"). Both are the shortest digits that read back exactly.
    char buffer[400];
    const double magnitude = std::fabs(value);
    // Zero needs its own test: it lies below 1e-4 and would otherwise come out as "0e+00". By the
    // same split 0.0001 stays plain while 0.00005 becomes "5e-05".
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    if (result.ec != std::errc())
        return std::nullopt;
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QByteArray(buffer, result.ptr - buffer);
}

QString JsonTextForm::uuidText(const QUuid& uuid)
{
    // QUuid produces lower-case digits, hence the conversion.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> JsonTextForm::parseUuid(QStringView text)
{
    // Comes first so that the loop covers the whole text; a braced form has 38 characters and
    // stops here.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text[i] != u'-' : !isHexDigit(text[i]))
            return std::nullopt;
    }
    // fromString signals failure with a null UUID, which is why the result has to be told apart
    // from a genuine all-zero text: 36 characters less 4 hyphens leaves 32 zeros.
    const QUuid uuid = QUuid::fromString(text);
    // The all-zero identifier is a valid text, and the only one QUuid reports as null.
    if (uuid.isNull() && text.count(u'0') != 32)
        return std::nullopt;
    return uuid;
}

QString JsonTextForm::base64Text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> JsonTextForm::parseBase64(QStringView text)
{
    const qsizetype length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    // A non-empty text has at least four characters here, so looking two back stays in range.
    // "TQ==" has padding 2, leaving "TQ" for the alphabet check and one decoded byte; a third '='
    // would fail that check. Empty text passes through as an empty array.
    if (length > 0 && text[length - 1] == u'=') {
        padding = 1;
        if (text[length - 2] == u'=')
            padding = 2;
    }
    for (qsizetype i = 0; i < length - padding; ++i) {
        if (!isBase64Character(text[i].unicode()))
            return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QString> JsonTextForm::dateText(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    // Converted before the year is checked, because the shift can cross a year: 23:30 on 31
    // December 9999 at UTC-1 falls in year 10000 and has no text.
    const QDateTime utc = dateTime.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    if (date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second());
}

std::optional<QDateTime> JsonTextForm::parseDate(QStringView text)
{
    // yyyy-MM-ddTHH:mm:ssZ
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'Z')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    // Failed digits arrive as -1, so the lower bounds catch them too; year 0000 is refused with
    // them, as is a leap second written as 60.
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return std::nullopt;
    // Month and day are left to the calendar: month 13 or 29 February 2023 gives an invalid date.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
}

} // namespace quorbi::json
