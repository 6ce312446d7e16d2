/*
 * Looks up members of one JSON object and turns absent, null or wrongly typed ones into errors.
 * requiredValue and optionalValue do the lookup for both the scalar templates and the nested
 * container methods. Nested readers receive the same context and a path extended by their key, so
 * a failure at one depth stops reading at the others.
 */
#include "platform/json/JsonObjectReader.h"

#include <utility>

namespace quorbi::json {

// The context is held by address and not owned, so it must outlive this reader and the nested
// readers made from it.
JsonObjectReader::JsonObjectReader(JsonDecodeContext& context, QJsonObject object, JsonPath codingPath)
    : m_context(&context)
    , m_object(std::move(object))
    , m_path(std::move(codingPath))
{
}

JsonPath JsonObjectReader::childPath(const QString& key) const
{
    JsonPath path = m_path;
    path.append(JsonPathComponent::key(key));
    return path;
}

// For "id" under "shortcuts → Index 2", an absent key is reported at "shortcuts → Index 2", a null
// one at "shortcuts → Index 2 → id".
std::optional<QJsonValue> JsonObjectReader::requiredValue(const QString& key, const QString& expectedType)
{
    if (failed())
        return std::nullopt;
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd()) {
        m_context->fail(JsonDecodeError::makeKeyNotFound(m_path, key));
        return std::nullopt;
    }
    const QJsonValue value = it.value();
    if (value.isNull()) {
        m_context->fail(JsonDecodeError::makeValueNotFound(childPath(key), expectedType));
        return std::nullopt;
    }
    return value;
}

std::optional<QJsonValue> JsonObjectReader::optionalValue(const QString& key)
{
    // Nothing can therefore also mean an earlier failure; failed() tells that apart from an absent
    // or null member.
    if (failed())
        return std::nullopt;
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd() || it.value().isNull())
        return std::nullopt;
    return it.value();
}

JsonObjectReader JsonObjectReader::requiredObject(const QString& key)
{
    const std::optional<QJsonValue> value = requiredValue(key, QStringLiteral("Object"));
    // No value means the failure is already recorded, so only a wrong type is left to report.
    if (value && !value->isObject()) {
        m_context->fail(
            JsonDecodeError::makeTypeMismatch(childPath(key), QStringLiteral("Object"), JsonScalar::describe(*value)));
    }
    // toObject() gives an empty object for another type. Reads on the returned reader answer
    // defaults, not keyNotFound, because the context has already failed.
    return JsonObjectReader(*m_context, value ? value->toObject() : QJsonObject(), childPath(key));
}

std::optional<JsonObjectReader> JsonObjectReader::optionalObject(const QString& key)
{
    const std::optional<QJsonValue> value = optionalValue(key);
    if (!value)
        return std::nullopt;
    // Optional covers absence and null only: a number here fails the whole decoding.
    if (!value->isObject()) {
        m_context->fail(
            JsonDecodeError::makeTypeMismatch(childPath(key), QStringLiteral("Object"), JsonScalar::describe(*value)));
        return std::nullopt;
    }
    return JsonObjectReader(*m_context, value->toObject(), childPath(key));
}

JsonArrayReader JsonObjectReader::requiredArray(const QString& key)
{
    const std::optional<QJsonValue> value = requiredValue(key, QStringLiteral("Array"));
    if (value && !value->isArray()) {
        m_context->fail(
            JsonDecodeError::makeTypeMismatch(childPath(key), QStringLiteral("Array"), JsonScalar::describe(*value)));
    }
    // After a failure the array is empty, so objects() on it never calls the element decoder.
    return JsonArrayReader(*m_context, value ? value->toArray() : QJsonArray(), childPath(key));
}

std::optional<JsonArrayReader> JsonObjectReader::optionalArray(const QString& key)
{
    const std::optional<QJsonValue> value = optionalValue(key);
    if (!value)
        return std::nullopt;
    if (!value->isArray()) {
        m_context->fail(
            JsonDecodeError::makeTypeMismatch(childPath(key), QStringLiteral("Array"), JsonScalar::describe(*value)));
        return std::nullopt;
    }
    return JsonArrayReader(*m_context, value->toArray(), childPath(key));
}

void JsonObjectReader::dataCorrupted(const QString& key, const QString& description)
{
    // A refusal does not stop the caller: its decode function still returns a value, which
    // JsonDecoder drops in favour of the recorded error.
    m_context->fail(JsonDecodeError::makeDataCorrupted(childPath(key), description));
}

} // namespace quorbi::json
