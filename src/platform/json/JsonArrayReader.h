#pragma once

#include "platform/json/JsonDecodeContext.h"
#include "platform/json/JsonPathComponent.h"
#include "platform/json/JsonScalar.h"

#include <QJsonArray>
#include <QList>

#include <functional>
#include <optional>
#include <type_traits>

namespace quorbi::json {

class JsonObjectReader;

// Reads the elements of one JSON array, extending the coding path with "Index <n>" for each.
// Shares its JsonDecodeContext with the reader that made it: after the first error anywhere in
// the decoding every call answers a default value and records nothing further.
class JsonArrayReader {
public:
    JsonArrayReader(JsonDecodeContext& context, QJsonArray array, JsonPath codingPath = {});

    qsizetype size() const { return m_array.size(); }
    const JsonPath& codingPath() const { return m_path; }
    const QJsonArray& jsonArray() const { return m_array; }
    bool failed() const { return m_context->failed(); }

    // The element at `position` as T (see JsonScalar): null → valueNotFound, another JSON type
    // → typeMismatch, an unreadable text or number → dataCorrupted. A position past the end is
    // valueNotFound.
    template <typename T> T required(qsizetype position)
    {
        T result{};
        const std::optional<QJsonValue> value = element(position, JsonScalar::typeName<T>());
        if (value)
            read(*value, position, result);
        return result;
    }

    // Like required, but null gives nothing.
    template <typename T> std::optional<T> optional(qsizetype position)
    {
        if (failed() || isNullAt(position))
            return std::nullopt;
        T result{};
        const std::optional<QJsonValue> value = element(position, JsonScalar::typeName<T>());
        if (!value || !read(*value, position, result))
            return std::nullopt;
        return result;
    }

    // The element at `position`, which must be an object (or an array).
    JsonObjectReader object(qsizetype position);
    JsonArrayReader array(qsizetype position);

    // Every element as T.
    template <typename T> QList<T> values()
    {
        QList<T> result;
        result.reserve(size());
        for (qsizetype i = 0; i < size() && !failed(); ++i) {
            T value = required<T>(i);
            if (!failed())
                result.append(std::move(value));
        }
        return result;
    }

    // Every element, which must be an object, decoded by `decodeElement(JsonObjectReader&)`.
    template <typename F>
    auto objects(F&& decodeElement) -> QList<std::remove_cvref_t<std::invoke_result_t<F&, JsonObjectReader&>>>;

    // Records a data-corrupted error for the element at `position` (a record refusing a value).
    void dataCorrupted(qsizetype position, const QString& description);

private:
    std::optional<QJsonValue> element(qsizetype position, const QString& expectedType);
    bool isNullAt(qsizetype position) const;
    JsonPath childPath(qsizetype position) const;

    template <typename T> bool read(const QJsonValue& value, qsizetype position, T& out)
    {
        std::optional<JsonDecodeError> error = JsonScalar::read(value, out);
        if (!error)
            return true;
        error->codingPath = childPath(position);
        m_context->fail(std::move(*error));
        return false;
    }

    JsonDecodeContext* m_context;
    QJsonArray m_array;
    JsonPath m_path;
};

} // namespace quorbi::json

// The element templates need the object reader; keep them usable with only this header included.
#include "platform/json/JsonObjectReader.h"
