#pragma once

#include "platform/json/JsonDecodeError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

namespace quorbi::json {

// Reads one non-null JSON value as a C++ value. The readers use it for required<T> and
// optional<T>; the errors it returns have an empty coding path, which the reader fills in.
//
// Supported types: QString, bool, double (any JSON number), signed integers (a JSON number
// with an integral value in the type's range: 1.5 and 1e300 are refused as data corruption,
// never converted with undefined behaviour), QUuid (UUID text), QByteArray (Base64 text) and
// QDateTime ("yyyy-MM-ddTHH:mm:ssZ" text).
class JsonScalar {
public:
    template <typename T>
    static constexpr bool supported =
        std::same_as<
            T,
            QString> || std::same_as<T, bool> || std::same_as<T, double> || std::same_as<T, QUuid> || std::same_as<T, QByteArray> || std::same_as<T, QDateTime> || (std::integral<T> && std::is_signed_v<T> && !std::same_as<T, bool>);

    template <typename T> static QString typeName()
    {
        static_assert(supported<T>, "JsonScalar cannot read this type");
        if constexpr (std::same_as<T, QString>)
            return QStringLiteral("String");
        else if constexpr (std::same_as<T, bool>)
            return QStringLiteral("Bool");
        else if constexpr (std::same_as<T, double>)
            return QStringLiteral("Double");
        else if constexpr (std::same_as<T, QUuid>)
            return QStringLiteral("UUID");
        else if constexpr (std::same_as<T, QByteArray>)
            return QStringLiteral("Data");
        else if constexpr (std::same_as<T, QDateTime>)
            return QStringLiteral("Date");
        else if constexpr (sizeof(T) == 8)
            return QStringLiteral("Int");
        else
            return QStringLiteral("Int%1").arg(sizeof(T) * 8);
    }

    // Fills `out` and returns nothing, or returns the error and leaves `out` alone.
    template <typename T> static std::optional<JsonDecodeError> read(const QJsonValue& value, T& out)
    {
        static_assert(supported<T>, "JsonScalar cannot read this type");
        if constexpr (std::same_as<T, QString>)
            return readString(value, out);
        else if constexpr (std::same_as<T, bool>)
            return readBool(value, out);
        else if constexpr (std::same_as<T, double>)
            return readDouble(value, out);
        else if constexpr (std::same_as<T, QUuid>)
            return readUuid(value, out);
        else if constexpr (std::same_as<T, QByteArray>)
            return readData(value, out);
        else if constexpr (std::same_as<T, QDateTime>)
            return readDate(value, out);
        else {
            qint64 wide = 0;
            auto error =
                readInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), typeName<T>(), wide);
            if (!error)
                out = static_cast<T>(wide);
            return error;
        }
    }

    // "a string", "a number", "a boolean", "null", "an array", "an object".
    static QString describe(const QJsonValue& value);

    static std::optional<JsonDecodeError> readString(const QJsonValue& value, QString& out);
    static std::optional<JsonDecodeError> readBool(const QJsonValue& value, bool& out);
    static std::optional<JsonDecodeError> readDouble(const QJsonValue& value, double& out);
    static std::optional<JsonDecodeError> readInteger(const QJsonValue& value, qint64 minimum, qint64 maximum,
                                                      const QString& typeName, qint64& out);
    static std::optional<JsonDecodeError> readUuid(const QJsonValue& value, QUuid& out);
    static std::optional<JsonDecodeError> readData(const QJsonValue& value, QByteArray& out);
    static std::optional<JsonDecodeError> readDate(const QJsonValue& value, QDateTime& out);
};

} // namespace quorbi::json
