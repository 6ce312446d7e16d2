#pragma once

#include "model/Menu.h"
#include "platform/store/StoreResult.h"

#include <memory>
#include <vector>

namespace quorbi {

// Reads and writes the menus. After a switch the chosen menu is the only active one, and the
// switch is announced with "com.quorbi.activeMenuChanged". Every write hands back the store's
// error after logging it.
class MenuRepositoryProtocol {
public:
    virtual ~MenuRepositoryProtocol() = default;

    // Every menu by `index`; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<Menu>> fetchMenus() = 0;
    // The first active menu the store returns; null when none is active or the store cannot be read.
    virtual std::shared_ptr<Menu> fetchActiveMenu() = 0;
    // Inserts the menu (a stored one stays as it is) and saves.
    virtual store::StoreResult<void> save(const std::shared_ptr<Menu>& menu) = 0;
    // Deletes the menu and saves; its rings and shortcuts stay.
    virtual store::StoreResult<void> remove(const std::shared_ptr<Menu>& menu) = 0;
    // The active menu; on a store without menus, a new active "Main Menu" (index 0). Null when
    // menus exist but none is active, or when the menus cannot be read.
    virtual std::shared_ptr<Menu> ensureDefaultMenu() = 0;
    // Makes the menu with this menu's id the only active one (none, when it is not stored),
    // saves and announces the change.
    virtual store::StoreResult<void> setActiveMenu(const Menu& menu) = 0;
    // Activates the menu after the active one, wrapping to the first, and returns the menu that
    // is active afterwards; with one menu returns it untouched, with none returns null.
    virtual std::shared_ptr<Menu> cycleActiveMenu() = 0;
};

} // namespace quorbi
