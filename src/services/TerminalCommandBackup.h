#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One saved terminal command in a rescue snapshot. `createdAt` is always written; a restore
// keeps it when present.
struct TerminalCommandBackup {
    QUuid id;
    QString name;
    QString command;
    std::optional<QString> terminalApp;
    std::optional<QByteArray> iconData;
    std::optional<QDateTime> createdAt;

    json::JsonValue toJson() const;
    static TerminalCommandBackup decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
