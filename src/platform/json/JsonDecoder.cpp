#include "platform/json/JsonDecoder.h"

#include <QJsonParseError>

namespace quorbi::json {

JsonResult<QJsonDocument, JsonDecodeError> JsonDecoder::parse(const QByteArray& json)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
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
