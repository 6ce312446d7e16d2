#pragma once

#include "model/SavedTerminalCommand.h"
#include "platform/store/StoreResult.h"

#include <memory>
#include <vector>

namespace quorbi {

// The catalogue of terminal commands. A failed save or delete is logged under "database" and
// handed back to the caller.
class SavedTerminalCommandRepositoryProtocol {
public:
    virtual ~SavedTerminalCommandRepositoryProtocol() = default;

    // Every saved command, oldest first; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<SavedTerminalCommand>> fetchSavedTerminalCommands() = 0;
    // Inserts the command when it is new, then saves. A new command whose save failed leaves the
    // context again, so it is neither listed nor written by a later save.
    virtual store::StoreResult<void> save(const std::shared_ptr<SavedTerminalCommand>& command) = 0;
    // Deletes the command; shortcuts that run the same command stay as they are.
    virtual store::StoreResult<void> remove(const std::shared_ptr<SavedTerminalCommand>& command) = 0;
};

} // namespace quorbi
