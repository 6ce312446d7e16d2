#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorbi {

// The JSON form shared by the custom folder and file entries: an object with "path" (text) and,
// only when there is an icon, "iconData" (standard Base64 text), written in that key order with
// no spaces and "/" escaped as "\/", the way the settings record has always stored them.
namespace CustomEntryJson {

struct Entry {
    QString path;
    std::optional<QByteArray> iconData;
};

QByteArray encode(const Entry& entry);

// No value when `value` is not an object, "path" is missing or not a text, or "iconData" is
// present but neither null nor valid Base64 text. Keys other than the two are ignored.
std::optional<Entry> decode(const QJsonValue& value);

// A JSON array of entries; no value when the bytes are not a JSON array or any element fails
// to decode, so a damaged list is never half read.
std::optional<std::vector<Entry>> decodeArray(const QByteArray& json);

template <typename T> QByteArray encodeList(const std::vector<T>& entries)
{
    QByteArray json("[");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i)
            json += ',';
        json += encode(Entry{entries[i].path(), entries[i].iconData()});
    }
    json += ']';
    return json;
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
