#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One saved web site in a rescue snapshot. `createdAt` is always written; a restore keeps it
// when present.
struct WebsiteBackup {
    QUuid id;
    QString name;
    QString url;
    std::optional<QString> preferredBrowser;
    std::optional<QByteArray> iconData;
    std::optional<QString> iconType;
    std::optional<QString> emojiText;
    std::optional<QDateTime> createdAt;

    json::JsonValue toJson() const;
    static WebsiteBackup decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
