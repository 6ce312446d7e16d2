/*
 * Converts one JSON value to a C++ scalar. Each reader checks the JSON type first, giving
 * typeMismatch, and where the content can still be unusable it then gives dataCorrupted. `out` is
 * assigned only after the checks pass. The text forms of UUID, Base64 and date are left to
 * JsonTextForm.
 */
#include "platform/json/JsonScalar.h"

#include "platform/json/JsonTextForm.h"

#include <QVariant>

#include <cmath>

namespace quorbi::json {

namespace {

JsonDecodeError mismatch(const QString& expected, const QJsonValue& found)
{
    return JsonDecodeError::makeTypeMismatch({}, expected, JsonScalar::describe(found));
}

JsonDecodeError corrupted(const QString& description)
{
    return JsonDecodeError::makeDataCorrupted({}, description);
}

// The number as it appeared: exact for integers kept as such, shortest form otherwise.
QString numberText(const QJsonValue& value)
{
    // Going through double would round large integers: 9007199254740993, one above 2^53, would be
    // printed as 9007199254740992.
    if (value.toVariant().metaType().id() == QMetaType::LongLong)
        return QString::number(value.toInteger());
    const double number = value.toDouble();
    if (const auto text = JsonTextForm::shortestDouble(number))
        return QString::fromLatin1(*text);
    // Reached when shortestDouble gives no text; this form keeps at most six significant digits.
    return QString::number(number);
}

} // namespace

QString JsonScalar::describe(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    }
    return QStringLiteral("null");
}

std::optional<JsonDecodeError> JsonScalar::readString(const QJsonValue& value, QString& out)
{
    // toString() answers an empty string for other types, so without this check the number 5 would
    // read as empty text.
    if (!value.isString())
        return mismatch(QStringLiteral("String"), value);
    out = value.toString();
    return std::nullopt;
}

std::optional<JsonDecodeError> JsonScalar::readBool(const QJsonValue& value, bool& out)
{
    // No conversion is tried: 0, 1 and "true" are mismatches, where toBool() alone would quietly
    // answer false.
    if (!value.isBool())
        return mismatch(QStringLiteral("Bool"), value);
    out = value.toBool();
    return std::nullopt;
}

std::optional<JsonDecodeError> JsonScalar::readDouble(const QJsonValue& value, double& out)
{
    // Integers pass this test as well, so 3 reads as 3.0.
    if (!value.isDouble())
        return mismatch(QStringLiteral("Double"), value);
    const double number = value.toDouble();
    // Keeps infinity and NaN out of decoded records.
    if (!std::isfinite(number))
        return corrupted(QStringLiteral("Parsed JSON number <%1> is not representable as Double.").arg(number));
    out = number;
    return std::nullopt;
}

std::optional<JsonDecodeError> JsonScalar::readInteger(const QJsonValue& value, qint64 minimum, qint64 maximum,
                                                       const QString& typeName, qint64& out)
{
    if (!value.isDouble())
        return mismatch(typeName, value);
    // toInteger answers its fallback for a fraction, a non-finite number or one beyond 64 bits
    // (it range-checks before converting); two different fallbacks tell that apart from a
    // genuine value that happens to equal one of them.
    const qint64 first = value.toInteger(0);
    // 1.5 gives 0 and then 1, so the answers differ and it is refused; a genuine 1 gives 1 both
    // times. For Int32, 3000000000 agrees with itself but exceeds the maximum 2147483647. The
    // range test is also what lets read() narrow the result without loss.
    const bool fits = first == value.toInteger(1) && first >= minimum && first <= maximum;
    if (!fits)
        return corrupted(
            QStringLiteral("Parsed JSON number <%1> does not fit in %2.").arg(numberText(value), typeName));
    out = first;
    return std::nullopt;
}

std::optional<JsonDecodeError> JsonScalar::readUuid(const QJsonValue& value, QUuid& out)
{
    // A mismatch names the JSON type needed, "String", while the readers report a null with the
    // name from typeName(), "UUID". Data and dates follow the same pattern.
    if (!value.isString())
        return mismatch(QStringLiteral("String"), value);
    const auto uuid = JsonTextForm::parseUuid(value.toString());
    if (!uuid)
        return corrupted(
            QStringLiteral("Attempted to decode UUID from invalid UUID string \"%1\".").arg(value.toString()));
    out = *uuid;
    return std::nullopt;
}

std::optional<JsonDecodeError> JsonScalar::readData(const QJsonValue& value, QByteArray& out)
{
    if (!value.isString())
        return mismatch(QStringLiteral("String"), value);
    const auto bytes = JsonTextForm::parseBase64(value.toString());
    // Unlike the UUID and date errors, this one does not quote the refused text, so the content
    // stays out of description().
    if (!bytes)
        return corrupted(QStringLiteral("Encountered Data is not valid Base64."));
    out = *bytes;
    return std::nullopt;
}

std::optional<JsonDecodeError> JsonScalar::readDate(const QJsonValue& value, QDateTime& out)
{
    // A date given as a number, such as a count of seconds, is a type mismatch and never reaches
    // parseDate.
    if (!value.isString())
        return mismatch(QStringLiteral("String"), value);
    const auto date = JsonTextForm::parseDate(value.toString());
    if (!date)
        return corrupted(
            QStringLiteral("Expected date string to be ISO8601-formatted (yyyy-MM-ddTHH:mm:ssZ) but found \"%1\".")
                .arg(value.toString()));
    out = *date;
    return std::nullopt;
}

} // namespace quorbi::json
