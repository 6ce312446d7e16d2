#pragma once

#include "base/WallClock.h"
#include "model/MenuRepositoryProtocol.h"
#include "model/RingRepositoryProtocol.h"
#include "model/SavedFileRepositoryProtocol.h"
#include "model/SettingsRepositoryProtocol.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/store/ModelContext.h"
#include "services/DataSeeder.h"
#include "services/ShortcutIntegrityService.h"

namespace quorbi {

// The data steps of start-up that run once the service container exists, before the event loop:
// seeding, the ring-spacing backfill, the move of legacy custom files into the file catalogue
// and the shortcut integrity pass. Each one is logged where it fails and start-up goes on.
class StartupDataSteps {
public:
    struct IntegrityCheckResult {
        int scanned = 0;
        int conflicts = 0;
        int repaired = 0;
    };

    // Fills an empty store with the defaults; a failure is logged and ignored.
    static void seed(DataSeeder& seeder, store::ModelContext& mainContext, RingRepositoryProtocol& rings,
                     MenuRepositoryProtocol* menus);

    // Turns the settings record's legacy custom files into saved files, skipping paths already
    // saved, and drops the legacy list once something was added. Silent.
    static void migrateCustomFilesToSavedFiles(SettingsRepositoryProtocol& settings, SavedFileRepositoryProtocol& files,
                                               store::ModelContext& mainContext,
                                               const base::WallClock& clock = base::SystemWallClock::shared());

    // Clears contradictory targets of every shortcut and saves each one it changed. Silent.
    static IntegrityCheckResult runStartupIntegrityCheck(ShortcutRepositoryProtocol& shortcuts,
                                                         const ShortcutIntegrityService& integrity);

    // The four steps in their order.
    static void run(DataSeeder& seeder, store::ModelContext& mainContext, SettingsRepositoryProtocol& settings,
                    RingRepositoryProtocol& rings, MenuRepositoryProtocol* menus, SavedFileRepositoryProtocol& files,
                    ShortcutRepositoryProtocol& shortcuts, const ShortcutIntegrityService& integrity);
};

} // namespace quorbi
