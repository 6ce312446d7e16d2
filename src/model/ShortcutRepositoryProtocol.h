#pragma once

#include "model/Shortcut.h"
#include "platform/store/StoreResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

// Reads and writes the slot contents. Posts no notification: callers that change shortcuts
// announce it themselves. Every write hands back the store's error after logging it.
class ShortcutRepositoryProtocol {
public:
    virtual ~ShortcutRepositoryProtocol() = default;

    // The shortcuts of every menu whose `ringIndex` is `ringIndex`, by position; empty when the
    // store cannot be read.
    virtual std::vector<std::shared_ptr<Shortcut>> fetchShortcutsInRing(std::int64_t ringIndex) = 0;
    // Every shortcut by ring index, then position; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<Shortcut>> fetchAllShortcuts() = 0;
    // The shortcuts with a launch key (an empty text counts) that belong to the menu `menuId`
    // or to no menu, in the order of fetchAllShortcuts; every menu's when `menuId` is empty.
    virtual std::vector<std::shared_ptr<Shortcut>> fetchKeyedShortcuts(const std::optional<QUuid>& menuId)
    {
        std::vector<std::shared_ptr<Shortcut>> keyed;
        for (auto& shortcut : fetchAllShortcuts()) {
            if (isKeyedIn(*shortcut, menuId))
                keyed.push_back(std::move(shortcut));
        }
        return keyed;
    }
    // Inserts the shortcut when it belongs to no context yet and saves; on success the cached
    // icon of its application is forgotten.
    virtual store::StoreResult<void> save(const std::shared_ptr<Shortcut>& shortcut) = 0;
    // Deletes the shortcut and saves.
    virtual store::StoreResult<void> remove(const std::shared_ptr<Shortcut>& shortcut) = 0;
    // Deletes every shortcut and saves once.
    virtual store::StoreResult<void> deleteAllShortcuts() = 0;

protected:
    static bool isKeyedIn(const Shortcut& shortcut, const std::optional<QUuid>& menuId)
    {
        if (menuId) {
            const std::optional<QUuid> own = shortcut.menuId();
            if (own && *own != *menuId)
                return false;
        }
        return shortcut.hotkey().has_value();
    }
};

} // namespace quorbi
