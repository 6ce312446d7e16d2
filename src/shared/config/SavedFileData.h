#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One entry of the file catalogue as the configuration document carries it. Start-up moves the
// custom files of the settings record into this catalogue, so a document without it would lose
// them on the way through an export and an import. The rescue snapshot adds its date.
struct SavedFileData {
    QUuid id;
    QString name;
    QString path;
    std::optional<QByteArray> iconData;

    json::JsonValue toJson() const;
    static SavedFileData decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
