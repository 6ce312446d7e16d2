#pragma once

#include "platform/json/JsonArrayReader.h"
#include "platform/json/JsonDecodeContext.h"
#include "platform/json/JsonPathComponent.h"
#include "platform/json/JsonScalar.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

namespace quorbi::json {

// Reads the members of one JSON object by key, extending the coding path with each key. A
// record's decoder reads every field unconditionally; the first failure is kept in the shared
// JsonDecodeContext and every later call answers a default value:
//
//   static ShortcutData decode(JsonObjectReader& reader)
//   {
//       ShortcutData data;
//       data.id = reader.required<QUuid>("id");
//       data.name = reader.required<QString>("name");
//       data.ringIndex = reader.required<qint64>("ringIndex");
//       data.hotkey = reader.optional<QString>("hotkey");
//       data.iconData = reader.optional<QByteArray>("iconData");
//       return data;
//   }
//   config.shortcuts = reader.optionalObjects("shortcuts", ShortcutData::decode);
//
// required<T>: absent → keyNotFound; null → valueNotFound; another JSON type → typeMismatch;
// an unreadable text or number → dataCorrupted. optional<T>: absent or null → nothing; the
// other failures as for required. Keys the decoder does not ask for are ignored.
class JsonObjectReader {
public:
    JsonObjectReader(JsonDecodeContext& context, QJsonObject object, JsonPath codingPath = {});

    const JsonPath& codingPath() const { return m_path; }
    const QJsonObject& jsonObject() const { return m_object; }
    bool failed() const { return m_context->failed(); }
    // Present, even when null.
    bool contains(const QString& key) const { return m_object.contains(key); }

    template <typename T> T required(const QString& key)
    {
        T result{};
        const std::optional<QJsonValue> value = requiredValue(key, JsonScalar::typeName<T>());
        if (value)
            read(*value, key, result);
        return result;
    }

    template <typename T> std::optional<T> optional(const QString& key)
    {
        const std::optional<QJsonValue> value = optionalValue(key);
        T result{};
        if (!value || !read(*value, key, result))
            return std::nullopt;
        return result;
    }

    // Nested containers. A failed required one is an empty reader whose reads do nothing.
    JsonObjectReader requiredObject(const QString& key);
    std::optional<JsonObjectReader> optionalObject(const QString& key);
    JsonArrayReader requiredArray(const QString& key);
    std::optional<JsonArrayReader> optionalArray(const QString& key);

    // Arrays of records: every element must be an object, decoded by decodeElement(JsonObjectReader&).
    template <typename F>
    auto requiredObjects(const QString& key, F&& decodeElement)
        -> QList<std::remove_cvref_t<std::invoke_result_t<F&, JsonObjectReader&>>>
    {
        JsonArrayReader elements = requiredArray(key);
        return elements.objects(decodeElement);
    }
    template <typename F>
    auto optionalObjects(const QString& key, F&& decodeElement)
        -> std::optional<QList<std::remove_cvref_t<std::invoke_result_t<F&, JsonObjectReader&>>>>
    {
        std::optional<JsonArrayReader> elements = optionalArray(key);
        if (!elements)
            return std::nullopt;
        auto list = elements->objects(decodeElement);
        if (failed())
            return std::nullopt;
        return list;
    }

    // Records a data-corrupted error at `key` (a record refusing a value it read).
    void dataCorrupted(const QString& key, const QString& description);

private:
    std::optional<QJsonValue> requiredValue(const QString& key, const QString& expectedType);
    std::optional<QJsonValue> optionalValue(const QString& key);
    JsonPath childPath(const QString& key) const;

    template <typename T> bool read(const QJsonValue& value, const QString& key, T& out)
    {
        std::optional<JsonDecodeError> error = JsonScalar::read(value, out);
        if (!error)
            return true;
        error->codingPath = childPath(key);
        m_context->fail(std::move(*error));
        return false;
    }

    JsonDecodeContext* m_context;
    QJsonObject m_object;
    JsonPath m_path;
};

template <typename F>
auto JsonArrayReader::objects(F&& decodeElement)
    -> QList<std::remove_cvref_t<std::invoke_result_t<F&, JsonObjectReader&>>>
{
    QList<std::remove_cvref_t<std::invoke_result_t<F&, JsonObjectReader&>>> result;
    result.reserve(size());
    for (qsizetype i = 0; i < size() && !failed(); ++i) {
        JsonObjectReader element = object(i);
        if (failed())
            break;
        auto decoded = std::invoke(decodeElement, element);
        if (!failed())
            result.append(std::move(decoded));
    }
    return result;
}

} // namespace quorbi::json
