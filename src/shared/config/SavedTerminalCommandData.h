#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One entry of the terminal-command catalogue as the configuration document carries it (the
// rescue snapshot adds its date).
struct SavedTerminalCommandData {
    QUuid id;
    QString name;
    QString command;
    std::optional<QString> terminalApp;
    std::optional<QByteArray> iconData;

    json::JsonValue toJson() const;
    static SavedTerminalCommandData decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
