#pragma once

#include "platform/store/SchemaDescription.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace quorbi::store {

// What opening a store found and did: the version recognised from the tables and columns
// present, the stages that ran, and every schema statement executed. A store that was already
// current shows no stage and no statement.
struct StoreOpenReport {
    enum class Mode {
        MigrationPlan, // opened with a plan: recognised, migrated, stamped
        Schema, // opened with one schema: missing tables and columns added, stamped
        ReadOnly, // opened read-only for rescue: nothing written
    };
    struct Stage {
        SchemaVersion from;
        SchemaVersion to;
    };

    Mode mode = Mode::MigrationPlan;
    bool createdNew = false; // the file held no tables
    std::optional<SchemaVersion> recognisedVersion; // only with a plan, for an existing store
    std::vector<Stage> stagesRun; // in the order they ran
    QStringList ddl; // CREATE TABLE / ALTER TABLE statements, in order
    int userVersionFound = 0; // PRAGMA user_version before opening
    std::optional<int> userVersionStamped; // set when the open wrote a new version stamp

    bool ranDDL() const { return !ddl.isEmpty(); }
};

} // namespace quorbi::store
