/*
 * Builds rings on the schema's "Ring" entity, either empty or filled from Values through the
 * setters that the attribute table generates.
 */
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
    // Read once, so both dates of a new ring are equal.
    const store::StoreDate now = store::StoreDate::now();
#define QUORBI_ASSIGN_VALUE(name, setter, ...) record->setter(values.name);
    QUORBI_RING_ATTRIBUTES(QUORBI_ASSIGN_VALUE)
#undef QUORBI_ASSIGN_VALUE
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

} // namespace quorbi
