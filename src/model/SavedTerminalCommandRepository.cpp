#include "model/SavedTerminalCommandRepository.h"

#include "model/MainThread.h"

namespace quorbi {

SavedTerminalCommandRepository::SavedTerminalCommandRepository(store::ModelContext& context)
    : m_context(context)
{
}

std::vector<std::shared_ptr<SavedTerminalCommand>> SavedTerminalCommandRepository::fetchSavedTerminalCommands()
{
    assertMainThread();
    store::FetchDescriptor<SavedTerminalCommand> descriptor;
    descriptor.sortBy = {{QStringLiteral("createdAt"), store::SortOrder::Forward}};
    auto commands = m_context.fetch<SavedTerminalCommand>(descriptor);
    return commands ? std::move(commands).value() : std::vector<std::shared_ptr<SavedTerminalCommand>>();
}

void SavedTerminalCommandRepository::saveAfterChange()
{
    if (m_context.save() && onDataChanged)
        onDataChanged();
}

void SavedTerminalCommandRepository::save(const std::shared_ptr<SavedTerminalCommand>& command)
{
    assertMainThread();
    if (m_context.insert(command))
        saveAfterChange();
}

void SavedTerminalCommandRepository::remove(const std::shared_ptr<SavedTerminalCommand>& command)
{
    assertMainThread();
    m_context.remove(command);
    saveAfterChange();
}

} // namespace quorbi
