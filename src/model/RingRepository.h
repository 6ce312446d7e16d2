#pragma once

#include "model/RingRepositoryProtocol.h"
#include "model/SettingsRepositoryProtocol.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreResult.h"

namespace quorbi {

// The rings of the store's main context. Failed writes are logged under "database"; an
// operation that must read the rings (or menus) before it writes writes nothing when they
// cannot be read.
class RingRepository : public RingRepositoryProtocol {
public:
    // Geometry of a ring 1 made when the settings hold no copy of ring 1 (or there are no
    // settings to ask).
    static constexpr double defaultRing1Radius = 150.0;
    static constexpr std::int64_t defaultRing1MaxCapacity = 8;
    static constexpr bool defaultRing1IsVisible = true;
    static constexpr double defaultRing1StartAngle = 0.0;
    static constexpr double defaultRing1Spacing = 1.0;
    static constexpr double defaultRing1Scale = 1.0;

    // `settingsRepository` may be null; ring 1 then always takes the defaults above.
    RingRepository(store::ModelContext& context, SettingsRepositoryProtocol* settingsRepository = nullptr);

    std::vector<std::shared_ptr<Ring>> fetchRings() override;
    store::StoreResult<void> save(const std::shared_ptr<Ring>& ring) override;
    store::StoreResult<void> remove(const std::shared_ptr<Ring>& ring) override;
    store::StoreResult<void> ensureDefaultRing(const std::optional<QUuid>& menuId) override;
    store::StoreResult<void> ensureAutoCreatedRings(std::int64_t count) override;
    store::StoreResult<void> deleteAutoCreatedRings() override;
    store::StoreResult<void> backfillRingSpacing() override;
    // Deletes every ring and makes a new ring 1 from the ring-1 settings. The new ring belongs to
    // the active menu, else the first menu by index, else to no menu. The restore-defaults flow
    // deletes the menus before it calls this, so it gets a ring 1 of no menu: it must adopt that
    // ring (give it the new default menu's id) rather than create a second ring 1.
    store::StoreResult<void> resetRings() override;

private:
    store::StoreResult<std::vector<std::shared_ptr<Ring>>> loadRings();
    // Saves the context, logging `failureMessage` on failure. True on success.
    store::StoreResult<void> saveAfter(const char* failureMessage);
    // A new, unsaved ring 1 with the ring-1 geometry of the settings.
    std::shared_ptr<Ring> makeFirstRing(const std::optional<QUuid>& menuId);

    store::ModelContext& m_context;
    SettingsRepositoryProtocol* m_settingsRepository;
};

} // namespace quorbi
