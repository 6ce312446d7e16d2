#pragma once

#include "base/Result.h"
#include "model/MenuRepositoryProtocol.h"
#include "model/RingRepositoryProtocol.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"
#include "services/IconCache.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

// Gives a store the default content it lacks, decided afresh from the store at every start: a
// store with no ring, shortcut or menu gets the default menu, ring 1 and the default shortcuts
// (and a settings record when it has none); a store with rings or menus but no shortcut gets the
// shortcuts again, and ring 1 when it has no ring. A store that cannot be read is never written.
// Records go straight into the context: no notification, no icon-cache eviction.
class DataSeeder {
public:
    // One shortcut of the default ring. The identifiers are those the rest of the program and
    // exported documents use; the launcher resolves them to this desktop's programs.
    struct DefaultShortcut {
        std::int64_t positionInRing;
        QString name;
        QString bundleIdentifier;
    };

    explicit DataSeeder(IconCache& iconCache = IconCache::shared());

    // The default shortcuts of ring 1, in order.
    static const std::vector<DefaultShortcut>& defaultShortcuts();
    // New records of the default shortcuts for `menuId`, with the icons `iconCache` renders;
    // not inserted anywhere. Shared with the flow that restores the defaults.
    static std::vector<std::shared_ptr<Shortcut>> makeDefaultShortcuts(const std::optional<QUuid>& menuId,
                                                                       IconCache& iconCache);

    // Fails only with the save error of seedDefaults; a store that cannot be read is logged
    // and left alone. `menus` may be null.
    base::Result<void, store::StoreError> seedIfNeeded(store::ModelContext& context, RingRepositoryProtocol& rings,
                                                       MenuRepositoryProtocol* menus);
    // Inserts the default shortcuts (and the default settings record when the store has none)
    // and saves once.
    base::Result<void, store::StoreError> seedDefaults(store::ModelContext& context,
                                                       const std::optional<QUuid>& menuId);

private:
    IconCache& m_iconCache;
};

} // namespace quorbi
