#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QString>

#include <optional>

namespace quorbi {

// One field of a record read or written by its C++ type, so that a list of fields (an attribute
// table) can be turned into an encoder and a decoder: a std::optional field is an optional key,
// left out when it has no value and read as none when absent or null; any other field is a
// required key.
struct FieldJson {
    template <typename T> static void write(json::JsonValue& object, const QString& key, const T& value)
    {
        object.set(key, value);
    }

    template <typename T> static void write(json::JsonValue& object, const QString& key, const std::optional<T>& value)
    {
        object.setIfPresent(key, value);
    }

    template <typename T> static void read(json::JsonObjectReader& reader, const QString& key, T& field)
    {
        field = reader.required<T>(key);
    }

    template <typename T> static void read(json::JsonObjectReader& reader, const QString& key, std::optional<T>& field)
    {
        field = reader.optional<T>(key);
    }
};

} // namespace quorbi
