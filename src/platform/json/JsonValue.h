#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace quorbi::json {

// A JSON tree built in code and handed to JsonWriter. A record's encoder is a few lines:
//
//   JsonValue object = JsonValue::object();
//   object.set("id", id);                     // QUuid → "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
//   object.set("name", name);                 // QString
//   object.set("ringIndex", ringIndex);       // any signed integer → integer
//   object.set("radius", radius);             // double → shortest round-trip number
//   object.setIfPresent("hotkey", hotkey);    // std::optional<T>: left out when empty, never null
//   object.setIfPresent("iconData", iconData);// QByteArray → Base64 text
//   object.set("createdAt", createdAt);       // QDateTime → "2025-03-01T09:30:00Z"
//   JsonValue list = JsonValue::array();
//   list.append(other.toJson());
//
// Objects are written with their keys sorted by code point at every level, unless the object
// was made with KeyOrder::asWritten (for types that fix their own field order). Setting a key
// that is already present replaces its value in place. Doubles and dates are checked only when
// written: a NaN, an infinity or an invalid date makes the whole write fail.
class JsonValue {
public:
    enum class Type { null, boolean, integer, number, string, date, array, object };
    enum class KeyOrder { sorted, asWritten };

    JsonValue() = default; // null
    JsonValue(std::nullptr_t) { }
    JsonValue(bool value)
        : m_type(Type::boolean)
        , m_data(value)
    {
    }
    template <std::integral I>
    requires(!std::same_as<I, bool> && (std::is_signed_v<I> || sizeof(I) < sizeof(qint64))) JsonValue(I value)
        : m_type(Type::integer)
        , m_data(static_cast<qint64>(value))
    {
    }
    JsonValue(double value)
        : m_type(Type::number)
        , m_data(value)
    {
    }
    JsonValue(const QString& text)
        : m_type(Type::string)
        , m_data(text)
    {
    }
    JsonValue(const char* utf8)
        : m_type(Type::string)
        , m_data(QString::fromUtf8(utf8))
    {
    }
    JsonValue(const QUuid& uuid); // upper-case 36-character text
    JsonValue(const QByteArray& bytes); // bytes as standard Base64 text (never as raw text)
    JsonValue(const QDateTime& dateTime)
        : m_type(Type::date)
        , m_data(dateTime)
    {
    }

    static JsonValue object(KeyOrder order = KeyOrder::sorted);
    static JsonValue array();
    // Copies a parsed value (for documents edited in place); integers stay integers.
    static JsonValue fromQJsonValue(const QJsonValue& value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::null; }
    bool isObject() const { return m_type == Type::object; }
    bool isArray() const { return m_type == Type::array; }

    // Scalar contents; a default value when the type differs.
    bool toBool() const;
    qint64 toInteger() const;
    double toDouble() const; // integers too
    QString toString() const;
    QDateTime toDateTime() const;

    // Objects. On anything but an object these do nothing.
    JsonValue& set(const QString& key, JsonValue value);
    template <typename T> JsonValue& setIfPresent(const QString& key, const std::optional<T>& value)
    {
        if (value)
            set(key, JsonValue(*value));
        return *this;
    }
    bool remove(const QString& key);
    const JsonValue* member(const QString& key) const; // nullptr when absent
    JsonValue* member(const QString& key);
    KeyOrder keyOrder() const;

    // Arrays. On anything but an array append does nothing.
    JsonValue& append(JsonValue value);

    // Members of an object (in the order set) or elements of an array; 0 for scalars.
    qsizetype size() const;
    const JsonValue& at(qsizetype position) const;
    JsonValue& at(qsizetype position);
    const QString& keyAt(qsizetype position) const; // objects only

private:
    struct Container {
        std::vector<QString> keys; // objects only, parallel to values
        std::vector<JsonValue> values;
        KeyOrder order = KeyOrder::sorted;
    };

    Container* container();
    const Container* container() const;

    Type m_type = Type::null;
    std::variant<std::monostate, bool, qint64, double, QString, QDateTime, Container> m_data;
};

} // namespace quorbi::json
