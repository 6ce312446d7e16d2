#pragma once

#include "platform/json/JsonArrayReader.h"
#include "platform/json/JsonDecodeContext.h"
#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace quorbi::json {

// Entry points of typed decoding. Parsing accepts any JSON layout; text that is not JSON is a
// dataCorrupted error with an empty path. The decode function reads through the reader it is
// given and returns the value; the result is that value, or the first error any reader met.
//
//   JsonResult<ConfigData, JsonDecodeError> config = JsonDecoder::decodeObject(bytes, ConfigData::decode);
//   if (!config)
//       log(config.error().description());
//
// The readers handed to the decode function live only for that call.
class JsonDecoder {
public:
    template <typename F> using ObjectResult = std::remove_cvref_t<std::invoke_result_t<F&, JsonObjectReader&>>;
    template <typename F> using ArrayResult = std::remove_cvref_t<std::invoke_result_t<F&, JsonArrayReader&>>;

    static JsonResult<QJsonDocument, JsonDecodeError> parse(const QByteArray& json);

    // The text must hold an object (else typeMismatch, expected "Object").
    template <typename F>
    static JsonResult<ObjectResult<F>, JsonDecodeError> decodeObject(const QByteArray& json, F&& decode)
    {
        JsonResult<QJsonDocument, JsonDecodeError> document = parse(json);
        if (!document)
            return document.error();
        if (!document->isObject())
            return rootMismatch(QStringLiteral("Object"), *document);
        return decodeObject(document->object(), decode);
    }

    template <typename F>
    static JsonResult<ObjectResult<F>, JsonDecodeError> decodeObject(const QJsonObject& object, F&& decode)
    {
        JsonDecodeContext context;
        JsonObjectReader reader(context, object);
        ObjectResult<F> value = std::invoke(decode, reader);
        if (context.failed())
            return *context.error();
        return value;
    }

    // The text must hold an array (else typeMismatch, expected "Array").
    template <typename F>
    static JsonResult<ArrayResult<F>, JsonDecodeError> decodeArray(const QByteArray& json, F&& decode)
    {
        JsonResult<QJsonDocument, JsonDecodeError> document = parse(json);
        if (!document)
            return document.error();
        if (!document->isArray())
            return rootMismatch(QStringLiteral("Array"), *document);
        return decodeArray(document->array(), decode);
    }

    template <typename F>
    static JsonResult<ArrayResult<F>, JsonDecodeError> decodeArray(const QJsonArray& array, F&& decode)
    {
        JsonDecodeContext context;
        JsonArrayReader reader(context, array);
        ArrayResult<F> value = std::invoke(decode, reader);
        if (context.failed())
            return *context.error();
        return value;
    }

private:
    static JsonDecodeError rootMismatch(const QString& expectedType, const QJsonDocument& document);
};

} // namespace quorbi::json
