#include "model/Ring.h"

#include "model/CurrentSchema.h"

namespace quorbi {

Ring::Ring()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& Ring::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("Ring"));
}

std::shared_ptr<Ring> Ring::create(const Values& values)
{
    auto record = std::make_shared<Ring>();
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
    record->setIndex(values.index);
    record->setRadius(values.radius);
    record->setMaxCapacity(values.maxCapacity);
    record->setIsVisible(values.isVisible);
    record->setStartAngle(values.startAngle);
    record->setIsAutoCreated(values.isAutoCreated);
    record->setMenuId(values.menuId);
    record->setSpacing(values.spacing);
    record->setScale(values.scale);
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

QUuid Ring::id() const
{
    return uuid(QStringLiteral("id"));
}

void Ring::setId(const QUuid& value)
{
    setValue(QStringLiteral("id"), store::StoreValue(value));
}

std::int64_t Ring::index() const
{
    return integer(QStringLiteral("index"));
}

void Ring::setIndex(std::int64_t value)
{
    setValue(QStringLiteral("index"), store::StoreValue(value));
}

double Ring::radius() const
{
    return doubleValue(QStringLiteral("radius"));
}

void Ring::setRadius(double value)
{
    setValue(QStringLiteral("radius"), store::StoreValue(value));
}

std::int64_t Ring::maxCapacity() const
{
    return integer(QStringLiteral("maxCapacity"));
}

void Ring::setMaxCapacity(std::int64_t value)
{
    setValue(QStringLiteral("maxCapacity"), store::StoreValue(value));
}

bool Ring::isVisible() const
{
    return boolValue(QStringLiteral("isVisible"));
}

void Ring::setIsVisible(bool value)
{
    setValue(QStringLiteral("isVisible"), store::StoreValue(value));
}

double Ring::startAngle() const
{
    return doubleValue(QStringLiteral("startAngle"));
}

void Ring::setStartAngle(double value)
{
    setValue(QStringLiteral("startAngle"), store::StoreValue(value));
}

std::optional<bool> Ring::isAutoCreated() const
{
    return optionalBool(QStringLiteral("isAutoCreated"));
}

void Ring::setIsAutoCreated(const std::optional<bool>& value)
{
    setOptional(QStringLiteral("isAutoCreated"), value);
}

std::optional<QUuid> Ring::menuId() const
{
    return optionalUuid(QStringLiteral("menuId"));
}

void Ring::setMenuId(const std::optional<QUuid>& value)
{
    setOptional(QStringLiteral("menuId"), value);
}

std::optional<double> Ring::spacing() const
{
    return optionalDouble(QStringLiteral("spacing"));
}

void Ring::setSpacing(const std::optional<double>& value)
{
    setOptional(QStringLiteral("spacing"), value);
}

std::optional<double> Ring::scale() const
{
    return optionalDouble(QStringLiteral("scale"));
}

void Ring::setScale(const std::optional<double>& value)
{
    setOptional(QStringLiteral("scale"), value);
}

store::StoreDate Ring::createdAt() const
{
    return date(QStringLiteral("createdAt"));
}

void Ring::setCreatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("createdAt"), store::StoreValue(value));
}

store::StoreDate Ring::updatedAt() const
{
    return date(QStringLiteral("updatedAt"));
}

void Ring::setUpdatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("updatedAt"), store::StoreValue(value));
}

} // namespace quorbi
