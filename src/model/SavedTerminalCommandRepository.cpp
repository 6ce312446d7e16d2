#include "model/SavedTerminalCommandRepository.h"

#include "model/MainThread.h"
#include "shared/AppLogger.h"

namespace quorbi {

namespace {

constexpr const char* saveFailed = "⚠️ Error saving terminal command: %s";
constexpr const char* deleteFailed = "⚠️ Error deleting terminal command: %s";

} // namespace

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

store::StoreResult<void> SavedTerminalCommandRepository::saveAfterChange(const char* failureMessage)
{
    auto saved = m_context.save();
    if (!saved) {
        AppLogger::database().error(failureMessage, saved.error().localizedDescription());
        return saved;
    }
    return saved;
}

store::StoreResult<void> SavedTerminalCommandRepository::save(const std::shared_ptr<SavedTerminalCommand>& command)
{
    assertMainThread();
    const bool isNew = command && !command->context();
    if (!command || !m_context.insert(command)) {
        const store::StoreError refused{store::StoreError::Kind::SaveFailed,
                                        QStringLiteral("The terminal command cannot be added to this store")};
        AppLogger::database().error(saveFailed, refused.localizedDescription());
        return refused;
    }
    auto saved = saveAfterChange(saveFailed);
    // A pending insert would otherwise be listed by every fetch and written by someone else's
    // next save, although the user was never told it was stored.
    if (!saved && isNew)
        m_context.remove(command);
    return saved;
}

store::StoreResult<void> SavedTerminalCommandRepository::remove(const std::shared_ptr<SavedTerminalCommand>& command)
{
    assertMainThread();
    m_context.remove(command);
    return saveAfterChange(deleteFailed);
}

} // namespace quorbi
