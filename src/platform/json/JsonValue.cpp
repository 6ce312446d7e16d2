/*
 * Holds a JSON tree in which m_type says what a value is and m_data carries its content. Arrays
 * and objects share one Container, so the type tag, not the variant, tells them apart, and the
 * object methods test it before touching keys. In an object, keys and values run in parallel, with
 * the same index naming one member. Members are found by linear search and stay in the order they
 * were set; the key order is only recorded here.
 */
#include "platform/json/JsonValue.h"

#include "platform/json/JsonTextForm.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include <utility>

namespace quorbi::json {

JsonValue::JsonValue(const QUuid& uuid)
    : m_type(Type::string)
    , m_data(JsonTextForm::uuidText(uuid))
{
}

// Stored as ordinary text, so afterwards toString returns the Base64 form and the type no longer
// shows that it began as bytes.
JsonValue::JsonValue(const QByteArray& bytes)
    : m_type(Type::string)
    , m_data(JsonTextForm::base64Text(bytes))
{
}

JsonValue JsonValue::object(KeyOrder order)
{
    JsonValue value;
    value.m_type = Type::object;
    value.m_data = Container{{}, {}, order};
    return value;
}

JsonValue JsonValue::array()
{
    JsonValue value;
    value.m_type = Type::array;
    // The keys stay empty for an array; only values is filled.
    value.m_data = Container{};
    return value;
}

JsonValue JsonValue::fromQJsonValue(const QJsonValue& value)
{
    // Nested arrays and objects are copied by recursion, children before they are added to their
    // parent.
    switch (value.type()) {
    case QJsonValue::Bool:
        return JsonValue(value.toBool());
    case QJsonValue::Double:
        // The parser keeps integral literals that fit 64 bits as integers; keep them exact.
        if (value.toVariant().metaType().id() == QMetaType::LongLong)
            return JsonValue(value.toInteger());
        return JsonValue(value.toDouble());
    case QJsonValue::String:
        return JsonValue(value.toString());
    case QJsonValue::Array: {
        JsonValue result = array();
        const QJsonArray elements = value.toArray();
        for (const QJsonValue& element : elements)
            result.append(fromQJsonValue(element));
        return result;
    }
    case QJsonValue::Object: {
        // Made with the default sorted order, so a copied object does not ask for its source order
        // to be kept.
        JsonValue result = object();
        const QJsonObject members = value.toObject();
        for (auto it = members.constBegin(); it != members.constEnd(); ++it)
            result.set(it.key(), fromQJsonValue(it.value()));
        return result;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        // An undefined value becomes null as well.
        break;
    }
    return JsonValue();
}

bool JsonValue::toBool() const
{
    const bool* value = std::get_if<bool>(&m_data);
    return value ? *value : false;
}

qint64 JsonValue::toInteger() const
{
    const qint64* value = std::get_if<qint64>(&m_data);
    return value ? *value : 0;
}

double JsonValue::toDouble() const
{
    if (const double* value = std::get_if<double>(&m_data))
        return *value;
    // Integers beyond 2^53 may be rounded: 9007199254740993 gives 9007199254740992.
    if (const qint64* value = std::get_if<qint64>(&m_data))
        return static_cast<double>(*value);
    return 0;
}

QString JsonValue::toString() const
{
    // Only text content matches; numbers and dates are not formatted and give an empty string.
    const QString* value = std::get_if<QString>(&m_data);
    return value ? *value : QString();
}

QDateTime JsonValue::toDateTime() const
{
    const QDateTime* value = std::get_if<QDateTime>(&m_data);
    return value ? *value : QDateTime();
}

JsonValue::Container* JsonValue::container()
{
    return std::get_if<Container>(&m_data);
}

const JsonValue::Container* JsonValue::container() const
{
    return std::get_if<Container>(&m_data);
}

JsonValue& JsonValue::set(const QString& key, JsonValue value)
{
    Q_ASSERT(isObject());
    // The assertion disappears in release builds, so this check is what leaves a non-object
    // unchanged there.
    Container* members = isObject() ? container() : nullptr;
    if (!members)
        return *this;
    for (std::size_t i = 0; i < members->keys.size(); ++i) {
        if (members->keys[i] == key) {
            // The member keeps its position: setting a, b and then a again still yields a, b,
            // which matters for KeyOrder::asWritten.
            members->values[i] = std::move(value);
            return *this;
        }
    }
    // Key and value must be added together, or every index-based lookup would pair the wrong ones.
    members->keys.push_back(key);
    members->values.push_back(std::move(value));
    return *this;
}

bool JsonValue::remove(const QString& key)
{
    Container* members = isObject() ? container() : nullptr;
    if (!members)
        return false;
    for (std::size_t i = 0; i < members->keys.size(); ++i) {
        if (members->keys[i] == key) {
            // Both erasures use the same index to keep the vectors parallel. Later members move
            // down one place, so positions and pointers obtained earlier no longer hold.
            members->keys.erase(members->keys.begin() + static_cast<std::ptrdiff_t>(i));
            members->values.erase(members->values.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

const JsonValue* JsonValue::member(const QString& key) const
{
    const Container* members = isObject() ? container() : nullptr;
    if (!members)
        return nullptr;
    // The result points into the values vector and is good only until members are added or
    // removed.
    for (std::size_t i = 0; i < members->keys.size(); ++i) {
        if (members->keys[i] == key)
            return &members->values[i];
    }
    return nullptr;
}

JsonValue* JsonValue::member(const QString& key)
{
    // as_const picks the const overload, without which this would call itself. Casting the const
    // away is sound because this object is not const here.
    return const_cast<JsonValue*>(std::as_const(*this).member(key));
}

JsonValue::KeyOrder JsonValue::keyOrder() const
{
    const Container* members = container();
    // Scalars have no container and report sorted.
    return members ? members->order : KeyOrder::sorted;
}

JsonValue& JsonValue::append(JsonValue value)
{
    Q_ASSERT(isArray());
    if (Container* elements = isArray() ? container() : nullptr)
        elements->values.push_back(std::move(value));
    return *this;
}

qsizetype JsonValue::size() const
{
    // Counts values rather than keys, since an array has no keys.
    const Container* items = container();
    return items ? static_cast<qsizetype>(items->values.size()) : 0;
}

const JsonValue& JsonValue::at(qsizetype position) const
{
    // A scalar has no container, so the caller must keep the position below size(), which is 0 for
    // scalars.
    const Container* items = container();
    Q_ASSERT(items && position >= 0 && position < size());
    return items->values.at(static_cast<std::size_t>(position));
}

JsonValue& JsonValue::at(qsizetype position)
{
    return const_cast<JsonValue&>(std::as_const(*this).at(position));
}

const QString& JsonValue::keyAt(qsizetype position) const
{
    // An array has a container too, but no keys in it, hence the type test.
    const Container* members = isObject() ? container() : nullptr;
    Q_ASSERT(members && position >= 0 && position < size());
    return members->keys.at(static_cast<std::size_t>(position));
}

} // namespace quorbi::json
