/*
 * Reads array elements by position and reports trouble to a shared decode context instead of
 * returning it. The nested readers are returned even after a failure, over an empty container, so
 * a caller can go on reading and look at the context afterwards. The context is held by pointer
 * and must outlive the reader.
 */
#include "platform/json/JsonArrayReader.h"

#include <utility>

namespace quorbi::json {

JsonArrayReader::JsonArrayReader(JsonDecodeContext& context, QJsonArray array, JsonPath codingPath)
    : m_context(&context)
    , m_array(std::move(array))
    , m_path(std::move(codingPath))
{
}

JsonPath JsonArrayReader::childPath(qsizetype position) const
{
    // Works on a copy, so the reader's own path stays the prefix for every child.
    JsonPath path = m_path;
    path.append(JsonPathComponent::index(position));
    return path;
}

bool JsonArrayReader::isNullAt(qsizetype position) const
{
    // A position outside the array gives false, not null, and records no failure.
    return position >= 0 && position < m_array.size() && m_array.at(position).isNull();
}

std::optional<QJsonValue> JsonArrayReader::element(qsizetype position, const QString& expectedType)
{
    // Checked first, so that a read after a failure does not report a second error.
    if (failed())
        return std::nullopt;
    if (position < 0 || position >= m_array.size()) {
        JsonDecodeError error = JsonDecodeError::makeValueNotFound(childPath(position), expectedType);
        // Same kind of error as for a null element, but with its own text: position 2 in an array
        // of 2 says that there are only 2 elements.
        error.debugDescription = QStringLiteral("Expected %1 value but the array has only %2 elements.")
                                     .arg(expectedType)
                                     .arg(m_array.size());
        m_context->fail(std::move(error));
        return std::nullopt;
    }
    const QJsonValue value = m_array.at(position);
    if (value.isNull()) {
        m_context->fail(JsonDecodeError::makeValueNotFound(childPath(position), expectedType));
        return std::nullopt;
    }
    return value;
}

JsonObjectReader JsonArrayReader::object(qsizetype position)
{
    const std::optional<QJsonValue> value = element(position, QStringLiteral("Object"));
    // An empty `value` means element() has already dealt with the failure, so a type mismatch is
    // reported only for an element that is there and not null.
    if (value && !value->isObject()) {
        m_context->fail(JsonDecodeError::makeTypeMismatch(childPath(position), QStringLiteral("Object"),
                                                          JsonScalar::describe(*value)));
    }
    return JsonObjectReader(*m_context, value ? value->toObject() : QJsonObject(), childPath(position));
}

JsonArrayReader JsonArrayReader::array(qsizetype position)
{
    const std::optional<QJsonValue> value = element(position, QStringLiteral("Array"));
    if (value && !value->isArray()) {
        m_context->fail(JsonDecodeError::makeTypeMismatch(childPath(position), QStringLiteral("Array"),
                                                          JsonScalar::describe(*value)));
    }
    return JsonArrayReader(*m_context, value ? value->toArray() : QJsonArray(), childPath(position));
}

void JsonArrayReader::dataCorrupted(qsizetype position, const QString& description)
{
    // Records the failure as given: neither the range of `position` nor an earlier failure is
    // checked here.
    m_context->fail(JsonDecodeError::makeDataCorrupted(childPath(position), description));
}

} // namespace quorbi::json
