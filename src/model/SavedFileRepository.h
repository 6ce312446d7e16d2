#pragma once

#include "model/SavedFileRepositoryProtocol.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/store/ModelContext.h"

namespace quorbi {

// The file catalogue of the store's main context. Failures are dropped without a log entry.
class SavedFileRepository : public SavedFileRepositoryProtocol {
public:
    // The shortcut repository is kept for the catalogue's callers; no operation here uses it.
    SavedFileRepository(store::ModelContext& context, ShortcutRepositoryProtocol& shortcutRepository);

    std::vector<std::shared_ptr<SavedFile>> fetchSavedFiles() override;
    store::StoreResult<void> save(const std::shared_ptr<SavedFile>& file) override;

private:
    store::ModelContext& m_context;
    [[maybe_unused]] ShortcutRepositoryProtocol& m_shortcutRepository;
};

} // namespace quorbi
