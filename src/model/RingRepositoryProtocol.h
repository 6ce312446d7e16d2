#pragma once

#include "model/Ring.h"
#include "platform/store/StoreResult.h"

#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

// Reads and writes the rings. Posts no notification: callers announce ring changes with
// "com.quorbi.ringConfigurationChanged" themselves. Every write hands back the store's error after
// logging it.
class RingRepositoryProtocol {
public:
    virtual ~RingRepositoryProtocol() = default;

    // Every ring of every menu, of both kinds, by `index`; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<Ring>> fetchRings() = 0;
    // Inserts the ring (a stored one stays as it is, so this also writes edits) and saves.
    virtual store::StoreResult<void> save(const std::shared_ptr<Ring>& ring) = 0;
    // Deletes the ring and saves; its shortcuts stay.
    virtual store::StoreResult<void> remove(const std::shared_ptr<Ring>& ring) = 0;
    // Creates ring 1 from the ring-1 settings, for `menuId`, when the store holds no ring at all.
    virtual store::StoreResult<void> ensureDefaultRing(const std::optional<QUuid>& menuId) = 0;
    // Makes sure a ring exists for every index from 1 to `count`, creating the missing ones as
    // auto-created rings that continue the user's rings outwards.
    virtual store::StoreResult<void> ensureAutoCreatedRings(std::int64_t count) = 0;
    // Deletes every auto-created ring and saves once.
    virtual store::StoreResult<void> deleteAutoCreatedRings() = 0;
    // Gives every ring without a spacing the spacing 1.0.
    virtual store::StoreResult<void> backfillRingSpacing() = 0;
    // Deletes every ring and creates a new ring 1 from the ring-1 settings.
    virtual store::StoreResult<void> resetRings() = 0;
};

} // namespace quorbi
