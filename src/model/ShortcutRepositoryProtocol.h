#pragma once

#include "model/Shortcut.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorbi {

// Reads and writes the slot contents. Posts no notification: callers that change shortcuts
// announce it themselves.
class ShortcutRepositoryProtocol {
public:
    virtual ~ShortcutRepositoryProtocol() = default;

    // The shortcuts of every menu whose `ringIndex` is `ringIndex`, by position; empty when the
    // store cannot be read.
    virtual std::vector<std::shared_ptr<Shortcut>> fetchShortcutsInRing(std::int64_t ringIndex) = 0;
    // Every shortcut by ring index, then position; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<Shortcut>> fetchAllShortcuts() = 0;
    // Inserts the shortcut when it belongs to no context yet and saves; on success the cached
    // icon of its application is forgotten.
    virtual void save(const std::shared_ptr<Shortcut>& shortcut) = 0;
    // Deletes the shortcut and saves.
    virtual void remove(const std::shared_ptr<Shortcut>& shortcut) = 0;
    // Deletes every shortcut and saves once.
    virtual void deleteAllShortcuts() = 0;
};

} // namespace quorbi
