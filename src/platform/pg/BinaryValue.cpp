/*
 * Decodes database values sent in binary form into Qt and C++ types. Each decoder checks the type
 * id first, then the length where the type has a fixed one, and only then reads the bytes. A
 * mismatch comes back as a Fault with a readable message that names the type through typeName, so
 * a caller must check the result before using it.
 */
#include "platform/pg/BinaryValue.h"

#include "platform/pg/TypeOid.h"

#include <QTimeZone>

#include <limits>

namespace quorbi::pg {

namespace {

// Network order, as every fixed-width binary value is sent.
std::uint64_t bigEndian(QByteArrayView bytes)
{
    std::uint64_t value = 0;
    // The cast matters: a plain char may be signed, and a byte of 0x80 or more would then set all
    // the higher bits. Bytes 01 02 give 0x0102, which is 258.
    for (const char byte : bytes)
        value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

BinaryValue::Fault wrongType(const char* expected, std::uint32_t type)
{
    return BinaryValue::Fault{
        QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), BinaryValue::typeName(type))};
}

BinaryValue::Fault wrongSize(std::uint32_t type, qsizetype size)
{
    // The first arg call fills %1 and the second fills %2, as in "3 bytes is not a valid int4
    // value".
    return BinaryValue::Fault{
        QStringLiteral("%1 bytes is not a valid %2 value").arg(size).arg(BinaryValue::typeName(type))};
}

} // namespace

base::Result<std::int64_t, BinaryValue::Fault> BinaryValue::integer(std::uint32_t type, QByteArrayView bytes)
{
    qsizetype width = 0;
    if (type == TypeOid::int2)
        width = 2;
    else if (type == TypeOid::int4)
        width = 4;
    else if (type == TypeOid::int8)
        width = 8;
    else
        return wrongType("an integer", type);
    // bigEndian accepts any length, so a wrong one has to be caught here.
    if (bytes.size() != width)
        return wrongSize(type, bytes.size());
    const std::uint64_t raw = bigEndian(bytes);
    // Sign-extend from the value's own width.
    const int unused = static_cast<int>(64 - 8 * width);
    // Moves the value's sign bit to the top and back down, copying it on the way. For int2 bytes
    // FF FE, `unused` is 48 and 0xFFFE becomes -2 instead of 65534.
    return static_cast<std::int64_t>(raw << unused) >> unused;
}

base::Result<QString, BinaryValue::Fault> BinaryValue::text(std::uint32_t type, QByteArrayView bytes)
{
    // Only the character types pass. json, for example, is refused although it is also text.
    if (type != TypeOid::text && type != TypeOid::varchar && type != TypeOid::bpchar && type != TypeOid::name)
        return wrongType("text", type);
    // Invalid UTF-8 does not fail; Qt puts replacement characters in its place.
    return QString::fromUtf8(bytes);
}

base::Result<QDateTime, BinaryValue::Fault> BinaryValue::dateTime(std::uint32_t type, QByteArrayView bytes)
{
    if (type != TypeOid::timestamp && type != TypeOid::timestamptz)
        return wrongType("a date and time", type);
    if (bytes.size() != 8)
        return wrongSize(type, bytes.size());
    const auto micros = static_cast<std::int64_t>(bigEndian(bytes));
    // The two extreme values mark infinity and have no calendar date, so they must be caught
    // before the arithmetic below.
    if (micros == std::numeric_limits<std::int64_t>::max() || micros == std::numeric_limits<std::int64_t>::min())
        return Fault{QStringLiteral("an infinite date and time cannot be shown")};
    // Microseconds since 2000-01-01 00:00 UTC, floored to whole milliseconds.
    std::int64_t millis = micros / 1000;
    // Division truncates toward zero, which would round times before the epoch upward. -1500 gives
    // -1 with remainder -500, so one more is taken off to reach -2.
    if (micros % 1000 < 0)
        --millis;
    // Built once and shared by later calls. A timestamp without a time zone is read as UTC too.
    static const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    return epoch.addMSecs(millis);
}

base::Result<bool, BinaryValue::Fault> BinaryValue::boolean(std::uint32_t type, QByteArrayView bytes)
{
    if (type != TypeOid::boolean)
        return wrongType("a boolean", type);
    if (bytes.size() != 1)
        return wrongSize(type, bytes.size());
    // Any byte other than 0 counts as true.
    return bytes[0] != 0;
}

QString BinaryValue::typeName(std::uint32_t type)
{
    switch (type) {
    case TypeOid::boolean:
        return QStringLiteral("bool");
    case TypeOid::name:
        return QStringLiteral("name");
    case TypeOid::int8:
        return QStringLiteral("int8");
    case TypeOid::int2:
        return QStringLiteral("int2");
    case TypeOid::int4:
        return QStringLiteral("int4");
    case TypeOid::text:
        return QStringLiteral("text");
    case TypeOid::json:
        return QStringLiteral("json");
    case TypeOid::float4:
        return QStringLiteral("float4");
    case TypeOid::float8:
        return QStringLiteral("float8");
    case TypeOid::bpchar:
        return QStringLiteral("bpchar");
    case TypeOid::varchar:
        return QStringLiteral("varchar");
    case TypeOid::date:
        return QStringLiteral("date");
    case TypeOid::time:
        return QStringLiteral("time");
    case TypeOid::timestamp:
        return QStringLiteral("timestamp");
    case TypeOid::timestamptz:
        return QStringLiteral("timestamptz");
    case TypeOid::numeric:
        return QStringLiteral("numeric");
    case TypeOid::uuid:
        return QStringLiteral("uuid");
    case TypeOid::jsonb:
        return QStringLiteral("jsonb");
    // An id without a name here still shows its number, so the message can be traced to a type.
    default:
        return QStringLiteral("type %1").arg(type);
    }
}

} // namespace quorbi::pg
