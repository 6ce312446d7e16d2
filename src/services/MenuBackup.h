#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One menu in a rescue snapshot. `createdAt` is written but a restore dates the menu anew.
struct MenuBackup {
    QUuid id;
    QString name;
    qint64 index = 0;
    bool isActive = false;
    std::optional<QString> hotkey;
    std::optional<QDateTime> createdAt;

    json::JsonValue toJson() const;
    static MenuBackup decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
