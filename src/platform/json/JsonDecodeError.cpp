/*
 * Builds the decode errors and renders them as log text. Each factory sets only the fields its
 * kind uses and leaves the others empty. The object reader hands the finished error to the shared
 * JsonDecodeContext, while JsonScalar passes an empty path that a reader replaces before recording
 * the error.
 */
#include "platform/json/JsonDecodeError.h"

#include <utility>

namespace quorbi::json {

JsonDecodeError JsonDecodeError::makeKeyNotFound(JsonPath objectPath, const QString& key)
{
    JsonDecodeError error;
    error.kind = Kind::keyNotFound;
    error.codingPath = std::move(objectPath);
    error.key = key;
    // description() never prints `key` itself, so this sentence is what carries the missing key
    // into a log.
    error.debugDescription = QStringLiteral("No value associated with key \"%1\".").arg(key);
    return error;
}

JsonDecodeError JsonDecodeError::makeValueNotFound(JsonPath path, const QString& expectedType)
{
    JsonDecodeError error;
    error.kind = Kind::valueNotFound;
    error.codingPath = std::move(path);
    error.expectedType = expectedType;
    error.debugDescription = QStringLiteral("Expected %1 value but found null instead.").arg(expectedType);
    return error;
}

JsonDecodeError JsonDecodeError::makeTypeMismatch(JsonPath path, const QString& expectedType, const QString& found)
{
    JsonDecodeError error;
    error.kind = Kind::typeMismatch;
    error.codingPath = std::move(path);
    error.expectedType = expectedType;
    error.debugDescription = QStringLiteral("Expected to decode %1 but found %2 instead.").arg(expectedType, found);
    return error;
}

JsonDecodeError JsonDecodeError::makeDataCorrupted(JsonPath path, const QString& description)
{
    JsonDecodeError error;
    error.kind = Kind::dataCorrupted;
    error.codingPath = std::move(path);
    error.debugDescription = description;
    return error;
}

QString JsonDecodeError::description() const
{
    QString kindText;
    switch (kind) {
    case Kind::keyNotFound:
        kindText = QStringLiteral("Key not found");
        break;
    case Kind::valueNotFound:
        kindText = QStringLiteral("Value not found");
        break;
    case Kind::typeMismatch:
        kindText = QStringLiteral("Type mismatch");
        break;
    case Kind::dataCorrupted:
        kindText = QStringLiteral("Data corrupted");
        break;
    }
    // An error at the root has no place to quote, so the line reads "Type mismatch: Expected ..."
    // without an empty pair of quotes.
    if (codingPath.isEmpty())
        return kindText + QStringLiteral(": ") + debugDescription;
    // The three texts go in through one arg() call, which substitutes in a single pass: a key that
    // contains "%3" stays literal, whereas chained calls would replace it.
    return QStringLiteral("%1 at \"%2\": %3").arg(kindText, pathText(), debugDescription);
}

} // namespace quorbi::json
