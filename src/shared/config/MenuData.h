#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

// One menu as the configuration document carries it (the rescue snapshot adds its date).
struct MenuData {
    QUuid id;
    QString name;
    std::int64_t index = 0;
    bool isActive = false;
    std::optional<QString> hotkey;

    json::JsonValue toJson() const;
    static MenuData decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
