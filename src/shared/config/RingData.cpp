/*
 * Converts one ring to and from a JSON object, using the same ten keys in both directions. Numbers
 * are carried as they are, so a negative radius or a zero capacity passes through here.
 */
#include "shared/config/RingData.h"

namespace quorbi {

json::JsonValue RingData::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("id", id);
    object.set("index", index);
    object.set("radius", radius);
    object.set("maxCapacity", maxCapacity);
    object.set("isVisible", isVisible);
    object.set("startAngle", startAngle);
    object.setIfPresent("menuId", menuId);
    object.setIfPresent("spacing", spacing);
    object.setIfPresent("scale", scale);
    object.setIfPresent("isAutoCreated", isAutoCreated);
    return object;
}

RingData RingData::decode(json::JsonObjectReader& reader)
{
    RingData data;
    data.id = reader.required<QUuid>("id");
    data.index = reader.required<std::int64_t>("index");
    data.radius = reader.required<double>("radius");
    data.maxCapacity = reader.required<std::int64_t>("maxCapacity");
    data.isVisible = reader.required<bool>("isVisible");
    data.startAngle = reader.required<double>("startAngle");
    // From here on a missing key is no failure. The field stays without a value, so a reader can
    // tell an absent scale from a scale of 0, and no default is filled in.
    data.menuId = reader.optional<QUuid>("menuId");
    data.spacing = reader.optional<double>("spacing");
    data.scale = reader.optional<double>("scale");
    data.isAutoCreated = reader.optional<bool>("isAutoCreated");
    return data;
}

} // namespace quorbi
