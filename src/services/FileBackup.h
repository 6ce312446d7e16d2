#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One entry of the file catalogue in a rescue snapshot. `createdAt` is always written; a
// restore keeps it when present.
struct FileBackup {
    QUuid id;
    QString name;
    QString path;
    std::optional<QByteArray> iconData;
    std::optional<QDateTime> createdAt;

    json::JsonValue toJson() const;
    static FileBackup decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
