#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One entry of the web-site catalogue as the configuration document carries it (the rescue
// snapshot adds its date).
struct SavedWebsiteData {
    QUuid id;
    QString name;
    QString url;
    std::optional<QString> preferredBrowser;
    std::optional<QByteArray> iconData;
    std::optional<QString> iconType;
    std::optional<QString> emojiText;

    json::JsonValue toJson() const;
    static SavedWebsiteData decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
