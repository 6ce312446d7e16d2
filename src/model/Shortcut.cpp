/*
 * Builds shortcut records on the entity description that CurrentSchema keeps under "Shortcut",
 * with create() copying the values through the attribute list.
 */
#include "model/Shortcut.h"

#include "model/CurrentSchema.h"

namespace quorbi {

Shortcut::Shortcut()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& Shortcut::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("Shortcut"));
}

std::shared_ptr<Shortcut> Shortcut::create(const Values& values)
{
    auto record = std::make_shared<Shortcut>();
    // Read once, so both dates of a new record are exactly equal.
    const store::StoreDate now = store::StoreDate::now();
#define QUORBI_ASSIGN_VALUE(name, setter, ...) record->setter(values.name);
    QUORBI_SHORTCUT_ATTRIBUTES(QUORBI_ASSIGN_VALUE)
#undef QUORBI_ASSIGN_VALUE
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

} // namespace quorbi
