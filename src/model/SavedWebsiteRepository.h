#pragma once

#include "model/SavedCatalogue.h"
#include "model/SavedWebsiteRepositoryProtocol.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/store/ModelContext.h"

namespace quorbi {

// The web-site catalogue of the store's main context; shortcut saves go through
// `shortcutRepository`, which logs its own failures.
class SavedWebsiteRepository : public SavedWebsiteRepositoryProtocol {
public:
    SavedWebsiteRepository(store::ModelContext& context, ShortcutRepositoryProtocol& shortcutRepository);

    std::vector<std::shared_ptr<SavedWebsite>> fetchSavedWebsites() override;
    store::StoreResult<void> save(const std::shared_ptr<SavedWebsite>& website) override;
    store::StoreResult<void> remove(const std::shared_ptr<SavedWebsite>& website) override;
    store::StoreResult<void> updateWebsite(const SavedWebsite& edited) override;
    void syncShortcutsWithWebsite(const SavedWebsite& website) override;

private:
    store::ModelContext& m_context;
    SavedCatalogue<SavedWebsite> m_catalogue;
    ShortcutRepositoryProtocol& m_shortcutRepository;
};

} // namespace quorbi
