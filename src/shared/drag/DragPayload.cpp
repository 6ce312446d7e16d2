/*
 * Packs a payload's JSON into mime data, takes it out again, and gives the payload kinds a common
 * way to write and check their "type". For a drag, the members start from object, go through write
 * and end in makeMimeData; for a drop, json yields the bytes and checkType guards the decoding.
 */
#include "shared/drag/DragPayload.h"

#include "platform/json/JsonWriter.h"

namespace quorbi {

std::unique_ptr<QMimeData> DragPayload::makeMimeData(const QByteArray& json)
{
    auto mimeData = std::make_unique<QMimeData>();
    mimeData->setData(mimeType, json);
    return mimeData;
}

std::optional<QByteArray> DragPayload::json(const QMimeData* mimeData)
{
    // The format is tested first because data returns empty bytes for an absent format, which
    // would pass for an empty payload.
    if (!mimeData || !mimeData->hasFormat(mimeType))
        return std::nullopt;
    return mimeData->data(mimeType);
}

json::JsonValue DragPayload::object(const QString& type)
{
    json::JsonValue object = json::JsonValue::object(json::JsonValue::KeyOrder::asWritten);
    object.set("type", type);
    return object;
}

QByteArray DragPayload::write(const json::JsonValue& object)
{
    // A payload holds texts, integers, a UUID and bytes, which always have a JSON form.
    auto written = json::JsonWriter::write(object, json::JsonWriter::Format::compact);
    return written ? std::move(written).value() : QByteArray();
}

void DragPayload::checkType(json::JsonObjectReader& reader, const QString& recordName, const QString& expected)
{
    const QString found = reader.required<QString>("type");
    // An unreadable "type" has already failed in the reader, so it is not reported as a mismatch
    // too.
    if (reader.failed() || found == expected)
        return;
    reader.dataCorrupted(QStringLiteral("type"),
                         QStringLiteral("Expected %1 type '%2' but found '%3'").arg(recordName, expected, found));
}

} // namespace quorbi
