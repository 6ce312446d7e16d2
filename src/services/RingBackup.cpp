/*
 * Turns a ring record into a JSON object and back, field by field. The two methods mirror each
 * other: each key is spelled the same on both sides, plain fields go through set and required, and
 * std::optional ones through setIfPresent and optional. A key renamed in one method alone would
 * stop written snapshots from reading back.
 */
#include "services/RingBackup.h"

namespace quorbi {

json::JsonValue RingBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set(QStringLiteral("id"), id);
    object.set(QStringLiteral("index"), index);
    object.set(QStringLiteral("radius"), radius);
    object.set(QStringLiteral("maxCapacity"), maxCapacity);
    object.set(QStringLiteral("isVisible"), isVisible);
    object.set(QStringLiteral("startAngle"), startAngle);
    // The last four fields may be absent, which stays distinct from false or 0: isAutoCreated has
    // three states, not two.
    object.setIfPresent(QStringLiteral("isAutoCreated"), isAutoCreated);
    object.setIfPresent(QStringLiteral("spacing"), spacing);
    object.setIfPresent(QStringLiteral("scale"), scale);
    object.setIfPresent(QStringLiteral("menuId"), menuId);
    return object;
}

RingBackup RingBackup::decode(json::JsonObjectReader& reader)
{
    // Values are taken as read; no range is applied here to the index, radius or capacity.
    RingBackup record;
    record.id = reader.required<QUuid>(QStringLiteral("id"));
    record.index = reader.required<qint64>(QStringLiteral("index"));
    record.radius = reader.required<double>(QStringLiteral("radius"));
    record.maxCapacity = reader.required<qint64>(QStringLiteral("maxCapacity"));
    record.isVisible = reader.required<bool>(QStringLiteral("isVisible"));
    record.startAngle = reader.required<double>(QStringLiteral("startAngle"));
    record.isAutoCreated = reader.optional<bool>(QStringLiteral("isAutoCreated"));
    record.spacing = reader.optional<double>(QStringLiteral("spacing"));
    record.scale = reader.optional<double>(QStringLiteral("scale"));
    record.menuId = reader.optional<QUuid>(QStringLiteral("menuId"));
    return record;
}

} // namespace quorbi
