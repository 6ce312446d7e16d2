#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"
#include "platform/json/JsonWriteError.h"
#include "shared/diagnostics/DiagnosticLevel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace quorbi {

// One error or fault message of the program, as the diagnostics log keeps it: one JSON object
// per line of the log file, with the keys "timestamp", "level", "category" and "message" in
// that order, all required. The timestamp is written as "yyyy-MM-ddTHH:mm:ssZ", so an entry
// read back keeps whole seconds only.
class DiagnosticEntry {
public:
    DiagnosticEntry(QDateTime timestamp, DiagnosticLevel level, QString category, QString message);

    const QDateTime& timestamp() const { return m_timestamp; }
    DiagnosticLevel level() const { return m_level; }
    const QString& category() const { return m_category; }
    const QString& message() const { return m_message; }

    // Tells rows apart: the timestamp as seconds since 2001-01-01T00:00:00Z in the shortest
    // decimal text that reads back to the same double, always with a fraction ("1.0"), then
    // "-", the category, "-" and the message, joined as they are. The level takes no part.
    QString id() const;

    // The same instant, level, category and message.
    friend bool operator==(const DiagnosticEntry& a, const DiagnosticEntry& b);

    // One compact line without the line break. Fails only for an invalid timestamp.
    json::JsonResult<QByteArray, json::JsonWriteError> toJsonLine() const;
    // Fails on a missing key, a value of the wrong JSON type, or a level other than "error"
    // and "fault". Other keys are ignored.
    static DiagnosticEntry decode(json::JsonObjectReader& reader);
    static json::JsonResult<DiagnosticEntry, json::JsonDecodeError> fromJsonLine(const QByteArray& line);

private:
    DiagnosticEntry() = default;

    QDateTime m_timestamp;
    DiagnosticLevel m_level = DiagnosticLevel::error;
    QString m_category;
    QString m_message;
};

} // namespace quorbi
