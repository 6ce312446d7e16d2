#pragma once

#include "platform/store/SchemaDescription.h"

#include <vector>

namespace quorbi {

// The store's migration plan: the fifteen schema versions in ascending order, the frozen
// versions 1 to 14 and the current version 15, with one lightweight stage between each pair of
// neighbours (1 to 2, 2 to 3, ... 14 to 15). No stage skips a version and none runs code of its
// own: each only adds the record types and optional attributes of the next version.
class AppMigrationPlan {
public:
    struct Stage {
        store::SchemaVersion fromVersion;
        store::SchemaVersion toVersion;
    };

    // Built once, on first use, and kept for the life of the process.
    static const store::MigrationPlan& plan();

    static const std::vector<store::VersionedSchema>& schemas() { return plan().schemas; }

    // Stage n (counted from 1) joins schema n to schema n + 1.
    static const std::vector<Stage>& stages();
};

} // namespace quorbi
