/*
 * Builds menu records from the QUORBI_MENU_ATTRIBUTES table, one setter call per row in row order,
 * so a new row is assigned here without an edit. The dates are not in the table and are set by
 * hand from a single clock reading.
 */
#include "model/Menu.h"

#include "model/CurrentSchema.h"

namespace quorbi {

Menu::Menu()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& Menu::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("Menu"));
}

std::shared_ptr<Menu> Menu::create(const Values& values)
{
    auto record = std::make_shared<Menu>();
    const store::StoreDate now = store::StoreDate::now();
#define QUORBI_ASSIGN_VALUE(name, setter, ...) record->setter(values.name);
    QUORBI_MENU_ATTRIBUTES(QUORBI_ASSIGN_VALUE)
#undef QUORBI_ASSIGN_VALUE
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

} // namespace quorbi
