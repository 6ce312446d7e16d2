#pragma once

#include "model/SavedTerminalCommandRepositoryProtocol.h"
#include "platform/store/ModelContext.h"

namespace quorbi {

// The terminal-command catalogue of the store's main context. Failures are dropped without a
// log entry.
class SavedTerminalCommandRepository : public SavedTerminalCommandRepositoryProtocol {
public:
    explicit SavedTerminalCommandRepository(store::ModelContext& context);

    std::vector<std::shared_ptr<SavedTerminalCommand>> fetchSavedTerminalCommands() override;
    void save(const std::shared_ptr<SavedTerminalCommand>& command) override;
    void remove(const std::shared_ptr<SavedTerminalCommand>& command) override;

private:
    void saveAfterChange();

    store::ModelContext& m_context;
};

} // namespace quorbi
