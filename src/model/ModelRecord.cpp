/*
 * Turns the untyped value stored under an attribute into one C++ type for the read templates in
 * ModelRecord, which pick the method by type and put T{} in place of a missing value for required
 * attributes. The methods work alike: copy the value, test for the type asked for, then for those
 * types they convert, and end with std::nullopt when nothing matched. None of them changes the
 * record.
 */
#include "model/ModelRecord.h"

namespace quorbi {

std::optional<QString> ModelRecord::optionalText(const QString& attribute) const
{
    // The local copy must stay alive while `text` is used, because std::get_if returns a pointer
    // into it.
    const store::StoreValue stored = value(attribute);
    if (const auto* text = std::get_if<QString>(&stored))
        return *text;
    return std::nullopt;
}

std::optional<std::int64_t> ModelRecord::optionalInteger(const QString& attribute) const
{
    const store::StoreValue stored = value(attribute);
    if (const auto* integer = std::get_if<std::int64_t>(&stored))
        return *integer;
    if (const auto* flag = std::get_if<bool>(&stored))
        return *flag ? 1 : 0;
    if (const auto* number = std::get_if<double>(&stored))
        return store::wholeInt64(*number); // NaN, infinities, fractions and numbers beyond 64 bits: no value
    return std::nullopt;
}

std::optional<double> ModelRecord::optionalDouble(const QString& attribute) const
{
    const store::StoreValue stored = value(attribute);
    if (const auto* number = std::get_if<double>(&stored))
        return *number;
    // A double holds integers exactly only up to 2^53, so 9007199254740993 reads as
    // 9007199254740992.
    if (const auto* integer = std::get_if<std::int64_t>(&stored))
        return static_cast<double>(*integer);
    return std::nullopt;
}

std::optional<bool> ModelRecord::optionalBool(const QString& attribute) const
{
    const store::StoreValue stored = value(attribute);
    if (const auto* flag = std::get_if<bool>(&stored))
        return *flag;
    // Every integer but 0 counts as true, so 2 and -1 do as well as 1.
    if (const auto* integer = std::get_if<std::int64_t>(&stored))
        return *integer != 0;
    return std::nullopt;
}

std::optional<QByteArray> ModelRecord::optionalData(const QString& attribute) const
{
    const store::StoreValue stored = value(attribute);
    if (const auto* data = std::get_if<QByteArray>(&stored))
        return *data;
    return std::nullopt;
}

std::optional<QUuid> ModelRecord::optionalUuid(const QString& attribute) const
{
    const store::StoreValue stored = value(attribute);
    if (const auto* uuid = std::get_if<QUuid>(&stored))
        return *uuid;
    // The length is checked first because fromRfc4122 answers other lengths with the null UUID,
    // which would pass for a real value.
    if (const auto* bytes = std::get_if<QByteArray>(&stored); bytes && bytes->size() == 16)
        return QUuid::fromRfc4122(*bytes);
    return std::nullopt;
}

std::optional<store::StoreDate> ModelRecord::optionalDate(const QString& attribute) const
{
    const store::StoreValue stored = value(attribute);
    if (const auto* date = std::get_if<store::StoreDate>(&stored))
        return *date;
    // A bare number is taken as the seconds a StoreDate is built from, so 0.0 gives the reference
    // date.
    if (const auto* seconds = std::get_if<double>(&stored))
        return store::StoreDate{*seconds};
    if (const auto* seconds = std::get_if<std::int64_t>(&stored))
        return store::StoreDate{static_cast<double>(*seconds)};
    return std::nullopt;
}

} // namespace quorbi
