#pragma once

#include "model/MenuRepositoryProtocol.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreResult.h"

namespace quorbi {

// The menus of the store's main context. Failed writes are logged under "database"; a write
// that depends on reading the menus first writes nothing when they cannot be read.
class MenuRepository : public MenuRepositoryProtocol {
public:
    explicit MenuRepository(store::ModelContext& context);

    std::vector<std::shared_ptr<Menu>> fetchMenus() override;
    std::shared_ptr<Menu> fetchActiveMenu() override;
    store::StoreResult<void> save(const std::shared_ptr<Menu>& menu) override;
    store::StoreResult<void> remove(const std::shared_ptr<Menu>& menu) override;
    std::shared_ptr<Menu> ensureDefaultMenu() override;
    store::StoreResult<void> setActiveMenu(const Menu& menu) override;
    std::shared_ptr<Menu> cycleActiveMenu() override;

private:
    store::StoreResult<std::vector<std::shared_ptr<Menu>>> loadMenus();
    // Saves after an insert or delete, logging `failureMessage` on failure.
    store::StoreResult<void> saveAfter(const char* failureMessage);
    // Saves the activation flags; announces the switch only when it reached the store.
    store::StoreResult<void> applyActiveMenu(const std::vector<std::shared_ptr<Menu>>& menus, const QUuid& activeId);

    store::ModelContext& m_context;
};

} // namespace quorbi
