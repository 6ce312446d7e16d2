#include "platform/json/JsonDecoder.h"

#include <QJsonParseError>

#include <optional>

namespace quorbi::json {

namespace {

bool isByteOrderMark(const char* p, const char* end)
{
    return end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB
        && static_cast<unsigned char>(p[2]) == 0xBF;
}

// `json` with every raw U+FEFF inside a string written as the escape \ufeff. Qt's parser drops a
// raw one where it begins a run of characters, so a hand-edited text would lose it; escaped, it
// stays. Nothing outside strings changes. Nothing when there is no such character.
std::optional<QByteArray> escapeByteOrderMarks(const QByteArray& json)
{
    const char* const begin = json.constData();
    const char* const end = begin + json.size();
    QByteArray escaped;
    const char* copiedUpTo = begin;
    bool inString = false;
    for (const char* p = begin; p < end; ++p) {
        if (!inString) {
            inString = *p == '"';
        } else if (*p == '\\') {
            if (p + 1 < end)
                ++p; // the escaped character, a quote or backslash included
        } else if (*p == '"') {
            inString = false;
        } else if (isByteOrderMark(p, end)) {
            escaped.append(copiedUpTo, p - copiedUpTo);
            escaped.append("\\ufeff");
            p += 2;
            copiedUpTo = p + 1;
        }
    }
    if (copiedUpTo == begin)
        return std::nullopt;
    escaped.append(copiedUpTo, end - copiedUpTo);
    return escaped;
}

} // namespace

JsonResult<QJsonDocument, JsonDecodeError> JsonDecoder::parse(const QByteArray& json)
{
    QJsonParseError error{};
    QJsonDocument document;
    if (const std::optional<QByteArray> escaped = escapeByteOrderMarks(json))
        document = QJsonDocument::fromJson(*escaped, &error);
    // A text that does not parse is parsed as it came, so that the error's offset is its own.
    if (document.isNull())
        document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        return JsonDecodeError::makeDataCorrupted({},
                                                  QStringLiteral("The given data was not valid JSON: %1 at offset %2.")
                                                      .arg(error.errorString())
                                                      .arg(error.offset));
    }
    return document;
}

JsonDecodeError JsonDecoder::rootMismatch(const QString& expectedType, const QJsonDocument& document)
{
    const QString found = document.isArray() ? QStringLiteral("an array") : QStringLiteral("an object");
    return JsonDecodeError::makeTypeMismatch({}, expectedType, found);
}

} // namespace quorbi::json
