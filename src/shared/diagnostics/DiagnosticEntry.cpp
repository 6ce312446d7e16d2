/*
 * Carries a log entry between memory and one JSON line, and derives the text that tells rows
 * apart. Writing goes from toJsonLine straight to the JSON writer; reading goes from fromJsonLine
 * to the decoder, which calls back into decode. Errors on either way are returned to the caller.
 */
#include "shared/diagnostics/DiagnosticEntry.h"

#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"

#include <QTimeZone>

#include <array>
#include <charconv>
#include <cmath>

namespace quorbi {

namespace {

const QDateTime& referenceDate()
{
    // Fixed to UTC, since a local-time reference would make the ids depend on the machine's time
    // zone.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

// The shortest decimal text that reads back to `seconds`, in positional notation, with ".0"
// added to a whole number.
QString secondsText(double seconds)
{
    if (!std::isfinite(seconds))
        return QString::number(seconds);
    // The largest doubles have 309 digits before the point and the smallest need fewer than 330
    // characters in all, so 400 is enough for any finite value and the error code of to_chars
    // needs no check.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // One second comes out as "1" and becomes "1.0", while "1.5" stays as it is.
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

DiagnosticEntry::DiagnosticEntry(QDateTime timestamp, DiagnosticLevel level, QString category, QString message)
    : m_timestamp(std::move(timestamp))
    , m_level(level)
    , m_category(std::move(category))
    , m_message(std::move(message))
{
}

QString DiagnosticEntry::id() const
{
    // An entry 1500 ms after the reference, with category "net" and message "down", gets the id
    // "1.5-net-down"; a time before 2001 gives a negative number.
    const double seconds = static_cast<double>(referenceDate().msecsTo(m_timestamp)) / 1000.0;
    return secondsText(seconds) + u'-' + m_category + u'-' + m_message;
}

bool operator==(const DiagnosticEntry& a, const DiagnosticEntry& b)
{
    return a.m_timestamp == b.m_timestamp && a.m_level == b.m_level && a.m_category == b.m_category
        && a.m_message == b.m_message;
}

json::JsonResult<QByteArray, json::JsonWriteError> DiagnosticEntry::toJsonLine() const
{
    json::JsonValue object = json::JsonValue::object(json::JsonValue::KeyOrder::asWritten);
    object.set("timestamp", m_timestamp);
    object.set("level", diagnosticLevelText(m_level));
    object.set("category", m_category);
    object.set("message", m_message);
    return json::JsonWriter::write(object, json::JsonWriter::Format::compact);
}

DiagnosticEntry DiagnosticEntry::decode(json::JsonObjectReader& reader)
{
    DiagnosticEntry entry;
    entry.m_timestamp = reader.required<QDateTime>("timestamp");
    const QString level = reader.required<QString>("level");
    // The lookup is skipped once a read has failed, so a missing level is not reported as an
    // unknown one. m_level then keeps its default, and the entry counts only if the reader has not
    // failed.
    if (!reader.failed()) {
        if (const std::optional<DiagnosticLevel> known = diagnosticLevelFromText(level))
            entry.m_level = *known;
        else
            reader.dataCorrupted(
                QStringLiteral("level"),
                QStringLiteral("Cannot initialize DiagnosticLevel from invalid String value %1").arg(level));
    }
    entry.m_category = reader.required<QString>("category");
    entry.m_message = reader.required<QString>("message");
    return entry;
}

json::JsonResult<DiagnosticEntry, json::JsonDecodeError> DiagnosticEntry::fromJsonLine(const QByteArray& line)
{
    return json::JsonDecoder::decodeObject(line, &DiagnosticEntry::decode);
}

} // namespace quorbi
