#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

// One ring as the configuration document and the rescue snapshot carry it: the stored ring's
// values without its dates.
struct RingData {
    QUuid id;
    std::int64_t index = 0;
    double radius = 0.0;
    std::int64_t maxCapacity = 0;
    bool isVisible = false;
    double startAngle = 0.0;
    std::optional<QUuid> menuId;
    std::optional<double> spacing;
    std::optional<double> scale;
    std::optional<bool> isAutoCreated;

    // An object keyed by the field names; optional fields without a value are left out.
    json::JsonValue toJson() const;
    static RingData decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
