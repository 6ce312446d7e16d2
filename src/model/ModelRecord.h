#pragma once

#include "platform/store/ModelObject.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace quorbi {

// A record type lists its attributes once, as an X-macro table whose rows begin
// (name, setter, Type, ...): the attribute's name, its setter's name and the C++ type of its
// accessors, std::optional<…> for an attribute that may hold no value. Later columns belong to
// the table's other users. These two turn one row into
//   a field of the record's Values:     Type name{};
//   its accessors, inside the class:    Type name() const;   void setter(const Type& value);
// and are also used on their own for the few attributes a record keeps out of its table.
// clang-format off
#define QUORBI_RECORD_VALUE(name, setter, Type, ...) Type name{};
#define QUORBI_RECORD_ACCESSORS(name, setter, Type, ...) \
    Type name() const { return read<Type>(QStringLiteral(#name)); } \
    void setter(const Type& value) { write(QStringLiteral(#name), value); }
// clang-format on

namespace detail {
template <typename T> inline constexpr bool isOptional = false;
template <typename T> inline constexpr bool isOptional<std::optional<T>> = true;
} // namespace detail

// Common ground of the seven current record types: typed reads and writes over the record's
// untyped values. Reads never fail: a required attribute without a value (a record not yet
// filled, or a damaged row) reads as the empty value of its type, and an optional one as no
// value. A value of a neighbouring type (an integer in a FLOAT column, a number in a Bool
// column) is converted; anything else counts as no value.
class ModelRecord : public store::ModelObject {
    Q_OBJECT
public:
    using store::ModelObject::ModelObject;

protected:
    // T is QString, std::int64_t, double, bool, QByteArray, QUuid or store::StoreDate for an
    // attribute that always has a value (no value reads as T{}: empty text, 0, false, the null
    // UUID, the reference date), or std::optional of one of them.
    template <typename T> T read(const QString& attribute) const
    {
        if constexpr (detail::isOptional<T>)
            return readOptional<typename T::value_type>(attribute);
        else
            return readOptional<T>(attribute).value_or(T{});
    }

    template <typename T> void write(const QString& attribute, const T& value)
    {
        setValue(attribute, store::StoreValue(value));
    }

    // No value (std::nullopt) stores SQL NULL; an empty text or empty data is a value.
    template <typename T> void write(const QString& attribute, const std::optional<T>& value)
    {
        if (value)
            setValue(attribute, store::StoreValue(*value));
        else
            setValue(attribute, store::StoreValue());
    }

private:
    template <typename T> std::optional<T> readOptional(const QString& attribute) const
    {
        if constexpr (std::is_same_v<T, QString>)
            return optionalText(attribute);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return optionalInteger(attribute);
        else if constexpr (std::is_same_v<T, double>)
            return optionalDouble(attribute);
        else if constexpr (std::is_same_v<T, bool>)
            return optionalBool(attribute);
        else if constexpr (std::is_same_v<T, QByteArray>)
            return optionalData(attribute);
        else if constexpr (std::is_same_v<T, QUuid>)
            return optionalUuid(attribute);
        else {
            static_assert(std::is_same_v<T, store::StoreDate>, "not a type the store keeps");
            return optionalDate(attribute);
        }
    }

    std::optional<QString> optionalText(const QString& attribute) const;
    std::optional<std::int64_t> optionalInteger(const QString& attribute) const;
    std::optional<double> optionalDouble(const QString& attribute) const;
    std::optional<bool> optionalBool(const QString& attribute) const;
    std::optional<QByteArray> optionalData(const QString& attribute) const;
    std::optional<QUuid> optionalUuid(const QString& attribute) const;
    std::optional<store::StoreDate> optionalDate(const QString& attribute) const;
};

} // namespace quorbi
