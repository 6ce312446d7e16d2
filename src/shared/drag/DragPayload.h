#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <memory>
#include <optional>

namespace quorbi {

// What every drag payload has in common. All seven kinds (DraggableApp, DraggableFile,
// DraggableFolder, DraggableKey, DraggableShortcut, DraggableTerminalCommand, DraggableWebsite)
// travel as one compact JSON object under one MIME type of our own, which the drag sources
// and the ring's drop targets share. The object's "type" names its kind; since the file and
// folder payloads have the same fields, a receiver tells kinds apart only by decoding, and
// each kind decodes only from an object whose "type" is its own.
class DragPayload {
public:
    static inline const QString mimeType = QStringLiteral("application/x-quorbi-drag-payload");

    // Mime data holding `json` under mimeType, for a drag source to hand to QDrag.
    static std::unique_ptr<QMimeData> makeMimeData(const QByteArray& json);
    // The payload bytes of dropped mime data; nothing when it carries none of ours.
    static std::optional<QByteArray> json(const QMimeData* mimeData);

    // An object whose first member is "type" with the kind's value; the payload's own fields
    // follow in the order they are set.
    static json::JsonValue object(const QString& type);
    static QByteArray write(const json::JsonValue& object);

    // Reads "type" and refuses any text but `expected` (exactly, case included) with a
    // data-corrupted error at "type": "Expected <recordName> type '<expected>' but found '<found>'".
    // A missing or non-text "type" fails with the decoder's own error.
    static void checkType(json::JsonObjectReader& reader, const QString& recordName, const QString& expected);
};

} // namespace quorbi
