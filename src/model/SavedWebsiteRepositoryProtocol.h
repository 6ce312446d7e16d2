#pragma once

#include "model/SavedWebsite.h"
#include "platform/store/StoreResult.h"

#include <memory>
#include <vector>

namespace quorbi {

// The catalogue of web sites. A failed save or delete is logged under "database" and handed back
// to the caller; callers read the catalogue again to see what was stored.
class SavedWebsiteRepositoryProtocol {
public:
    virtual ~SavedWebsiteRepositoryProtocol() = default;

    // Every web site, oldest first; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<SavedWebsite>> fetchSavedWebsites() = 0;
    // Inserts the web site when it is new, then saves. A new web site whose save failed leaves
    // the context again, so it is neither listed nor written by a later save.
    virtual store::StoreResult<void> save(const std::shared_ptr<SavedWebsite>& website) = 0;
    // Deletes the web site; shortcuts that open it stay as they are.
    virtual store::StoreResult<void> remove(const std::shared_ptr<SavedWebsite>& website) = 0;
    // Writes the edited values into the stored web site with the same id, saves, and gives every
    // shortcut that opens exactly its address the web site's icon. When no stored web site has
    // that id nothing is written and the miss is logged (a NotFound error); when the save fails the
    // stored web site gets its previous values back.
    virtual store::StoreResult<void> updateWebsite(const SavedWebsite& edited) = 0;
    // Copies the web site's icon to every shortcut whose address equals its `url` exactly, and
    // announces "com.quorbi.shortcutsChanged" once when any matched.
    virtual void syncShortcutsWithWebsite(const SavedWebsite& website) = 0;
};

} // namespace quorbi
