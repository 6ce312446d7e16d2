#pragma once

#include "base/Result.h"
#include "components/ParsedConfigData.h"
#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonValue.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <variant>

namespace quorbi {

// Turns the text of a configuration document into what the configuration viewer draws. Pure
// functions of their arguments: the viewer runs parseConfiguration on a worker thread.
//
// The collections are re-encoded with the program's own JSON writer (pretty, sorted keys, "/"
// written as "\/"), so the size texts of folded icon data follow that exact text.
class ConfigDocumentParser {
public:
    // The decoder's own error, or a text that is not UTF-8 material.
    using Failure = std::variant<json::JsonDecodeError, ParsingError>;

    struct FormattedValue {
        QString text;
        ValueType type = ValueType::unknown;

        friend bool operator==(const FormattedValue&, const FormattedValue&) = default;
    };

    static base::Result<ParsedConfigData, Failure> parseConfiguration(const QString& text);

    // One top-level value: booleans as "true"/"false", integers as digits, other numbers with
    // two decimals, texts as they are, dates as ISO 8601 in UTC, a list or record as its compact
    // JSON, and null (an absent value) as "nil".
    static FormattedValue formatValue(const json::JsonValue& value);

    // The fields of `section` ("appearance", "shortcuts" or "general", which takes every key the
    // other two do not list), in the order given; nothing for any other name.
    static QList<ScalarField> groupFields(const QList<ScalarField>& fields, const QString& section);
    static const QStringList& appearanceKeys();
    static const QStringList& shortcutsKeys();

    // `json` with every non-empty icon value ("iconData" : "…") replaced by the placeholder
    // "iconData": "{{COLLAPSED_ICON_DATA_<arrayKey>_<i>_<size>}}", i counting the matches from 0.
    // Lengths and positions are UTF-16 units.
    static QString collapseIconData(const QString& json, const QString& arrayKey);
    // The expression that finds an icon value; the line finder of the viewer counts by it too.
    static const QRegularExpression& iconDataExpression();
    // The size of Base64 text of `encodedLength` characters: "<n> bytes" below 1024 bytes,
    // else kilobytes with one decimal ("1.5 KB").
    static QString iconSizeText(qsizetype encodedLength);

    // Whether `a` sorts before `b` by Unicode code point (not by UTF-16 unit).
    static bool codePointLess(QStringView a, QStringView b);
    // The characters that end a line: U+000A to U+000D, U+0085, U+2028 and U+2029.
    static bool isLineBreak(QChar c);
    // The lines `text` falls into when split at every line-breaking character (a CR LF pair
    // counts as two): one more than the number of those characters.
    static qsizetype countLines(QStringView text);
    static QStringList splitLines(const QString& text);
    // A double as its shortest round-trip text, with ".0" after a whole number (120 → "120.0").
    static QString shortestDoubleText(double value);
};

} // namespace quorbi
