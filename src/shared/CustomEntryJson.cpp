/*
 * Turns an Entry, a path with optional icon bytes, into a JSON object and back. encode writes the
 * text by hand with path first, while decodeArray parses with Qt and passes the elements to
 * decode. A wrong type or bad Base64 yields nullopt, not a partly filled Entry.
 */
#include "shared/CustomEntryJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace quorbi::CustomEntryJson {

namespace {

QByteArray quoted(const QString& text)
{
    QByteArray out("\"");
    const QByteArray utf8 = text.toUtf8();
    for (const char raw : utf8) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are copied unchanged; as negative chars they
        // would pass the control-character test below.
        const auto c = static_cast<unsigned char>(raw);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Control bytes without a short form get four hex digits: 0x1F splits into 1 and f,
            // giving 001f.
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += raw;
            }
        }
    }
    out += '"';
    return out;
}

std::optional<QByteArray> fromBase64(const QString& text)
{
    const QByteArray ascii = text.toLatin1();
    // "QUI" has three characters and is refused; "QUI=" passes and decodes to two bytes.
    if (ascii.size() % 4 != 0)
        return std::nullopt;
    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(ascii, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

} // namespace

QByteArray encode(const Entry& entry)
{
    QByteArray json("{\"path\":");
    json += quoted(entry.path);
    // Without an icon the key is left out. Base64 text has no character that JSON requires to be
    // escaped, so it skips quoted().
    if (entry.iconData) {
        json += ",\"iconData\":\"";
        json += entry.iconData->toBase64();
        json += '"';
    }
    json += '}';
    return json;
}

std::optional<Entry> decode(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value(QLatin1StringView("path"));
    if (!path.isString())
        return std::nullopt;

    Entry entry{path.toString(), std::nullopt};
    const QJsonValue icon = object.value(QLatin1StringView("iconData"));
    // A missing or null icon is valid, but another non-string value fails the whole entry.
    if (icon.isUndefined() || icon.isNull())
        return entry;
    if (!icon.isString())
        return std::nullopt;
    entry.iconData = fromBase64(icon.toString());
    if (!entry.iconData)
        return std::nullopt;
    return entry;
}

std::optional<std::vector<Entry>> decodeArray(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<Entry> entries;
    const QJsonArray array = document.array();
    entries.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue& element : array) {
        std::optional<Entry> entry = decode(element);
        // One bad element rejects the whole list; an empty array gives an empty vector.
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

} // namespace quorbi::CustomEntryJson
