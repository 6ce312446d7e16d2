#pragma once

#include "platform/json/JsonPathComponent.h"

#include <QString>

namespace quorbi::json {

// Why a JSON text could not be read into a value.
//
// - keyNotFound: a required key is absent. `key` is the missing key; `codingPath` is the path
//   of the object that lacks it (the key itself is not part of the path).
// - valueNotFound: a required value is null (or an array has no element at the asked position).
//   `codingPath` ends with the key or position of that value; `expectedType` names what was asked.
// - typeMismatch: a value has another JSON type than the one asked for. `codingPath` ends with
//   its key or position; `expectedType` names the JSON type that was expected.
// - dataCorrupted: the text is not JSON at all (empty path), or a value has the right JSON type
//   but cannot be what was asked: an invalid UUID, Base64 or date text, a number that does not
//   fit the asked integer type, a text a record refuses.
//
// Type names are "String", "Bool", "Double", "Int" (signed 64 bits), "Int32", "UUID", "Data",
// "Date", "Object" and "Array". `debugDescription` is a sentence that explains the failure.
struct JsonDecodeError {
    enum class Kind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    Kind kind = Kind::dataCorrupted;
    JsonPath codingPath;
    QString key;
    QString expectedType;
    QString debugDescription;

    static JsonDecodeError makeKeyNotFound(JsonPath objectPath, const QString& key);
    static JsonDecodeError makeValueNotFound(JsonPath path, const QString& expectedType);
    static JsonDecodeError makeTypeMismatch(JsonPath path, const QString& expectedType, const QString& found);
    static JsonDecodeError makeDataCorrupted(JsonPath path, const QString& description);

    // The coding path's components joined by " → ", empty at the root.
    QString pathText() const { return jsonPathText(codingPath); }

    // One readable line for logs, e.g.
    // Type mismatch at "shortcuts → Index 2 → ringIndex": Expected to decode Int but found a string instead.
    QString description() const;

    friend bool operator==(const JsonDecodeError&, const JsonDecodeError&) = default;
};

} // namespace quorbi::json
