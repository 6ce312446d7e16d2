/*
 * Puts a main-thread check in front of the shared catalogue, which does the fetching, saving,
 * logging and undoing of a failed insert.
 */
#include "model/SavedTerminalCommandRepository.h"

#include "model/MainThread.h"

namespace quorbi {

// Each of the first two messages must keep its single %s, which the catalogue fills with the
// store's reason; the third is itself such a reason.
SavedTerminalCommandRepository::SavedTerminalCommandRepository(store::ModelContext& context)
    : m_catalogue(context,
                  {"⚠️ Error saving terminal command: %s", "⚠️ Error deleting terminal command: %s",
                   QStringLiteral("The terminal command cannot be added to this store")})
{
}

std::vector<std::shared_ptr<SavedTerminalCommand>> SavedTerminalCommandRepository::fetchSavedTerminalCommands()
{
    assertMainThread();
    return m_catalogue.fetchAll();
}

store::StoreResult<void> SavedTerminalCommandRepository::save(const std::shared_ptr<SavedTerminalCommand>& command)
{
    assertMainThread();
    return m_catalogue.save(command);
}

store::StoreResult<void> SavedTerminalCommandRepository::remove(const std::shared_ptr<SavedTerminalCommand>& command)
{
    assertMainThread();
    return m_catalogue.remove(command);
}

} // namespace quorbi
