#pragma once

#include "platform/json/JsonDecodeError.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonResult.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// A terminal command dragged from the terminal-command catalogue.
// Immutable; `type` is always "terminalCommand". Travels as a DragPayload.
class DraggableTerminalCommand {
public:
    static inline const QString typeValue = QStringLiteral("terminalCommand");

    DraggableTerminalCommand(const QString& name, const QString& command, const std::optional<QString>& terminalApp,
                             const std::optional<QByteArray>& iconData);

    const QString& type() const { return typeValue; }
    const QString& name() const { return m_name; }
    const QString& command() const { return m_command; }
    const std::optional<QString>& terminalApp() const { return m_terminalApp; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    // Compact JSON: "type" first, then the fields in declaration order; an optional field
    // without a value is left out.
    QByteArray toJson() const;
    // Refuses an object whose "type" is not "terminalCommand" (see DragPayload::checkType); a missing or
    // null optional field reads as nothing, unknown keys are ignored.
    static DraggableTerminalCommand decode(json::JsonObjectReader& reader);
    static json::JsonResult<DraggableTerminalCommand, json::JsonDecodeError> fromJson(const QByteArray& json);

private:
    DraggableTerminalCommand() = default;

    QString m_name;
    QString m_command;
    std::optional<QString> m_terminalApp;
    std::optional<QByteArray> m_iconData;
};

} // namespace quorbi
