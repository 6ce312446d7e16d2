/*
 * Turns path-and-icon entries into JSON and back, singly or as whole lists. Both encoders build
 * their objects with toJson and print them with compact, and both decoders hand the same read
 * function to the JSON decoder, so a single entry and a list element keep the same form. The
 * decoders reduce an error to an empty optional; a caller that needs the error itself can run read
 * on its own reader.
 */
#include "shared/custom/CustomEntryJson.h"

#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonWriter.h"

#include <QJsonObject>

namespace quorbi::CustomEntryJson {

namespace {

QByteArray compact(const json::JsonValue& value)
{
    // Texts and bytes always have a JSON form; only a non-finite number or an invalid date can
    // fail a write, and an entry holds neither.
    auto written = json::JsonWriter::write(value, json::JsonWriter::Format::compact);
    // The fallback is empty bytes, which are not a JSON array, so decodeArray would refuse them
    // instead of taking them for an empty list.
    return written ? std::move(written).value() : QByteArray();
}

} // namespace

json::JsonValue toJson(const Entry& entry, json::JsonValue::KeyOrder order)
{
    json::JsonValue object = json::JsonValue::object(order);
    object.set("path", entry.path);
    object.setIfPresent("iconData", entry.iconData);
    return object;
}

QByteArray encode(const Entry& entry)
{
    return compact(toJson(entry, json::JsonValue::KeyOrder::asWritten));
}

QByteArray encodeEntries(const std::vector<Entry>& entries)
{
    // No entries give the text [], not empty bytes.
    json::JsonValue list = json::JsonValue::array();
    for (const Entry& entry : entries)
        list.append(toJson(entry, json::JsonValue::KeyOrder::asWritten));
    return compact(list);
}

Entry read(json::JsonObjectReader& reader)
{
    Entry entry;
    entry.path = reader.required<QString>("path");
    entry.iconData = reader.optional<QByteArray>("iconData");
    return entry;
}

std::optional<Entry> decode(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    json::JsonResult<Entry, json::JsonDecodeError> entry = json::JsonDecoder::decodeObject(value.toObject(), read);
    if (!entry)
        return std::nullopt;
    return std::move(entry).value();
}

std::optional<std::vector<Entry>> decodeArray(const QByteArray& json)
{
    auto entries =
        json::JsonDecoder::decodeArray(json, [](json::JsonArrayReader& array) { return array.objects(read); });
    if (!entries)
        return std::nullopt;
    const QList<Entry>& list = entries.value();
    return std::vector<Entry>(list.begin(), list.end());
}

} // namespace quorbi::CustomEntryJson
