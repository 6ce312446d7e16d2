#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorbi {

// The JSON form shared by the custom folder and file entries: an object with "path" (text) and,
// only when there is an icon, "iconData" (standard Base64 text). The settings record stores them
// compact, in that key order, with "/" escaped as "\/", the way it always has; the configuration
// document writes the same object with its keys sorted like the rest of the document.
namespace CustomEntryJson {

struct Entry {
    QString path;
    std::optional<QByteArray> iconData;
};

// The compact stored form: {"path":"…","iconData":"…"}.
QByteArray encode(const Entry& entry);

// The entry as a JSON object with its keys in the given order.
json::JsonValue toJson(const Entry& entry, json::JsonValue::KeyOrder order);

// Reads "path" (required text) and "iconData" (optional Base64 text; null is no icon) through
// the typed decoder, so a failure names its key path. Keys other than the two are ignored.
Entry read(json::JsonObjectReader& reader);

// No value when `value` is not an object, "path" is missing or not a text, or "iconData" is
// present but neither null nor valid Base64 text. Keys other than the two are ignored.
std::optional<Entry> decode(const QJsonValue& value);

// A JSON array of entries; no value when the bytes are not a JSON array or any element fails
// to decode, so a damaged list is never half read.
std::optional<std::vector<Entry>> decodeArray(const QByteArray& json);

// The compact stored form of a whole list, in the order given, duplicates kept.
QByteArray encodeEntries(const std::vector<Entry>& entries);

template <typename T> QByteArray encodeList(const std::vector<T>& entries)
{
    std::vector<Entry> plain;
    plain.reserve(entries.size());
    for (const T& entry : entries)
        plain.push_back(Entry{entry.path(), entry.iconData()});
    return encodeEntries(plain);
}

template <typename T> std::optional<std::vector<T>> decodeList(const QByteArray& json)
{
    std::optional<std::vector<Entry>> decoded = decodeArray(json);
    if (!decoded)
        return std::nullopt;
    std::vector<T> entries;
    entries.reserve(decoded->size());
    for (Entry& entry : *decoded)
        entries.emplace_back(std::move(entry.path), std::move(entry.iconData));
    return entries;
}

} // namespace CustomEntryJson

} // namespace quorbi
