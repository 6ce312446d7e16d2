/*
 * Lists files through the shared catalogue helper, but inserts and saves directly on the same
 * context, each after a main-thread check.
 */
#include "model/SavedFileRepository.h"

#include "model/MainThread.h"
#include "model/SavedCatalogue.h"

namespace quorbi {

SavedFileRepository::SavedFileRepository(store::ModelContext& context, ShortcutRepositoryProtocol& shortcutRepository)
    : m_context(context)
    , m_shortcutRepository(shortcutRepository)
{
}

std::vector<std::shared_ptr<SavedFile>> SavedFileRepository::fetchSavedFiles()
{
    assertMainThread();
    return SavedCatalogue<SavedFile>::fetchOldestFirst(m_context);
}

store::StoreResult<void> SavedFileRepository::save(const std::shared_ptr<SavedFile>& file)
{
    assertMainThread();
    // A refused insert returns before the context is saved, so this call then writes nothing to
    // the store.
    if (!m_context.insert(file))
        return store::StoreError{store::StoreError::Kind::SaveFailed,
                                 QStringLiteral("The file cannot be added to this store")};
    auto saved = m_context.save();
    return saved;
}

} // namespace quorbi
