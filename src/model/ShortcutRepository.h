#pragma once

#include "model/IconDataCacheEvicting.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreResult.h"

namespace quorbi {

// The shortcuts of the store's main context. Saving a shortcut that names an application
// evicts that application's icon from `iconCache` (the shared icon cache in the program).
// Failed writes are logged under "database".
class ShortcutRepository : public ShortcutRepositoryProtocol {
public:
    ShortcutRepository(store::ModelContext& context, IconDataCacheEvicting& iconCache);

    std::vector<std::shared_ptr<Shortcut>> fetchShortcutsInRing(std::int64_t ringIndex) override;
    std::vector<std::shared_ptr<Shortcut>> fetchAllShortcuts() override;
    std::vector<std::shared_ptr<Shortcut>> fetchKeyedShortcuts(const std::optional<QUuid>& menuId) override;
    store::StoreResult<void> save(const std::shared_ptr<Shortcut>& shortcut) override;
    store::StoreResult<void> remove(const std::shared_ptr<Shortcut>& shortcut) override;
    store::StoreResult<void> deleteAllShortcuts() override;

private:
    store::StoreResult<std::vector<std::shared_ptr<Shortcut>>> loadAllShortcuts();

    store::ModelContext& m_context;
    IconDataCacheEvicting& m_iconCache;
};

} // namespace quorbi
