#pragma once

#include "model/SavedTerminalCommand.h"

#include <functional>
#include <memory>
#include <vector>

namespace quorbi {

// The catalogue of terminal commands. Failures are dropped without a log entry.
class SavedTerminalCommandRepositoryProtocol {
public:
    virtual ~SavedTerminalCommandRepositoryProtocol() = default;

    // Called after every successful save; empty unless a caller sets it.
    std::function<void()> onDataChanged;

    // Every saved command, oldest first; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<SavedTerminalCommand>> fetchSavedTerminalCommands() = 0;
    virtual void save(const std::shared_ptr<SavedTerminalCommand>& command) = 0;
    // Deletes the command; shortcuts that run the same command stay as they are.
    virtual void remove(const std::shared_ptr<SavedTerminalCommand>& command) = 0;
};

} // namespace quorbi
