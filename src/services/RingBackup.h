#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorbi {

// One ring in a rescue snapshot, without its dates. A ring marked auto-created is not made
// again by a restore.
struct RingBackup {
    QUuid id;
    qint64 index = 0;
    double radius = 0.0;
    qint64 maxCapacity = 0;
    bool isVisible = false;
    double startAngle = 0.0;
    std::optional<bool> isAutoCreated;
    std::optional<double> spacing;
    std::optional<double> scale;
    std::optional<QUuid> menuId;

    json::JsonValue toJson() const;
    static RingBackup decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
