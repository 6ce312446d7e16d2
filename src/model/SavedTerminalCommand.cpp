/*
 * Binds the terminal-command record to its schema entity and fills new records from the attribute
 * list.
 */
#include "model/SavedTerminalCommand.h"

#include "model/CurrentSchema.h"

namespace quorbi {

SavedTerminalCommand::SavedTerminalCommand()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& SavedTerminalCommand::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("SavedTerminalCommand"));
}

std::shared_ptr<SavedTerminalCommand> SavedTerminalCommand::create(const Values& values)
{
    auto record = std::make_shared<SavedTerminalCommand>();
    // The creation date comes from this reading and not from the caller's values; it is set after
    // the listed attributes.
    const store::StoreDate now = store::StoreDate::now();
#define QUORBI_ASSIGN_VALUE(name, setter, ...) record->setter(values.name);
    QUORBI_SAVED_TERMINAL_COMMAND_ATTRIBUTES(QUORBI_ASSIGN_VALUE)
#undef QUORBI_ASSIGN_VALUE
    record->setCreatedAt(now);
    return record;
}

} // namespace quorbi
