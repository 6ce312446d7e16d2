/*
 * Builds the migration plan and its stages on first use, as function-local statics shared by every
 * caller. The stages come from the plan's own schema list, so a schema added there brings its
 * stage with it.
 */
#include "model/AppMigrationPlan.h"

#include "model/CurrentSchema.h"
#include "schema-history/SchemaHistory.h"

namespace quorbi {

const store::MigrationPlan& AppMigrationPlan::plan()
{
    static const store::MigrationPlan migrationPlan = [] {
        store::MigrationPlan result;
        result.schemas = SchemaHistory::frozenSchemas();
        // The current schema goes last because stages() pairs neighbours in list order.
        result.schemas.push_back(CurrentSchema::schema());
        return result;
    }();
    return migrationPlan;
}

const std::vector<AppMigrationPlan::Stage>& AppMigrationPlan::stages()
{
    static const std::vector<Stage> lightweightStages = [] {
        std::vector<Stage> result;
        const std::vector<store::VersionedSchema>& all = schemas();
        // Starting at 1 gives each schema but the first a stage from its predecessor.
        for (std::size_t i = 1; i < all.size(); ++i)
            result.push_back(Stage{all[i - 1].versionIdentifier, all[i].versionIdentifier});
        return result;
    }();
    return lightweightStages;
}

} // namespace quorbi
