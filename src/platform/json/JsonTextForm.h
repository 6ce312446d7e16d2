#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace quorbi::json {

// The text forms the JSON layer gives to values that JSON has no type for, both ways. Readers
// accept exactly what the writer produces (plus lower-case UUIDs), so that a written document
// always reads back and a foreign one is refused rather than guessed at.
class JsonTextForm {
public:
    // Shortest text that reads back to the same double: 0.1 → "0.1", 400.0 → "400",
    // -0.0 → "-0", 1e-7 → "1e-07". Only for finite values (nullopt otherwise).
    static std::optional<QByteArray> shortestDouble(double value);

    // 36 characters, upper-case hexadecimal: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    static QString uuidText(const QUuid& uuid);
    // 8-4-4-4-12 hexadecimal digits of either case joined by hyphens; nothing else (no braces).
    static std::optional<QUuid> parseUuid(QStringView text);

    // Standard Base64 alphabet with padding, no line breaks.
    static QString base64Text(const QByteArray& bytes);
    // Standard alphabet, length a multiple of four, '=' only as the final padding.
    static std::optional<QByteArray> parseBase64(QStringView text);

    // "yyyy-MM-ddTHH:mm:ssZ" in UTC; a fraction of a second is dropped. Nothing for an invalid
    // date or one outside the years 1 to 9999, which have no such text.
    static std::optional<QString> dateText(const QDateTime& dateTime);
    // Exactly "yyyy-MM-ddTHH:mm:ssZ": no fraction of a second, no other zone than Z.
    static std::optional<QDateTime> parseDate(QStringView text);
};

} // namespace quorbi::json
