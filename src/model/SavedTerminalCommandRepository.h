/*
 * Declares the terminal-command repository as a thin layer whose operations all go to one shared
 * catalogue object.
 */
#pragma once

#include "model/SavedCatalogue.h"
#include "model/SavedTerminalCommandRepositoryProtocol.h"
#include "platform/store/ModelContext.h"

namespace quorbi {

// The terminal-command catalogue of the store's main context.
class SavedTerminalCommandRepository : public SavedTerminalCommandRepositoryProtocol {
public:
    explicit SavedTerminalCommandRepository(store::ModelContext& context);

    std::vector<std::shared_ptr<SavedTerminalCommand>> fetchSavedTerminalCommands() override;
    store::StoreResult<void> save(const std::shared_ptr<SavedTerminalCommand>& command) override;
    store::StoreResult<void> remove(const std::shared_ptr<SavedTerminalCommand>& command) override;

private:
    // Keeps a reference to the context given to the constructor, so that context must outlive this
    // repository.
    SavedCatalogue<SavedTerminalCommand> m_catalogue;
};

} // namespace quorbi
