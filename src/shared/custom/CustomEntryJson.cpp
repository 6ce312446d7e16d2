#include "shared/custom/CustomEntryJson.h"

#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonWriter.h"

#include <QJsonObject>

namespace quorbi::CustomEntryJson {

namespace {

QByteArray compact(const JsonValue& value)
{
    // Texts and bytes always have a JSON form; only a non-finite number or an invalid date can
    // fail a write, and an entry holds neither.
    auto written = JsonWriter::write(value, JsonWriter::Format::compact);
    return written ? std::move(written).value() : QByteArray();
}

} // namespace

JsonValue toJson(const Entry& entry, JsonValue::KeyOrder order)
{
    JsonValue object = JsonValue::object(order);
    object.set("path", entry.path);
    object.setIfPresent("iconData", entry.iconData);
    return object;
}

QByteArray encode(const Entry& entry)
{
    return compact(toJson(entry, JsonValue::KeyOrder::asWritten));
}

QByteArray encodeEntries(const std::vector<Entry>& entries)
{
    JsonValue list = JsonValue::array();
    for (const Entry& entry : entries)
        list.append(toJson(entry, JsonValue::KeyOrder::asWritten));
    return compact(list);
}

Entry read(JsonObjectReader& reader)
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
    JsonResult<Entry, JsonDecodeError> entry = JsonDecoder::decodeObject(value.toObject(), read);
    if (!entry)
        return std::nullopt;
    return std::move(entry).value();
}

std::optional<std::vector<Entry>> decodeArray(const QByteArray& json)
{
    auto entries = JsonDecoder::decodeArray(json, [](JsonArrayReader& array) { return array.objects(read); });
    if (!entries)
        return std::nullopt;
    const QList<Entry>& list = entries.value();
    return std::vector<Entry>(list.begin(), list.end());
}

} // namespace quorbi::CustomEntryJson
