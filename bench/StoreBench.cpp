// The store at the size the performance budget is stated for: a version-1 store holding 1,000
// shortcuts opened and carried to the current schema (budget: under 100 ms), then the
// shortcuts fetched in slot order and saved after an edit.
#include "model/AppMigrationPlan.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContainer.h"
#include "schema-history/SchemaHistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace quorbi;
using namespace quorbi::store;

namespace {

constexpr int shortcutCount = 1000;

// Derives a value from the attribute's type and the row number n, so a record can be filled
// without naming its attributes.
StoreValue sampleValue(const AttributeDescription& attribute, int n)
{
    // Optional attributes are filled in one row of three: n = 0, 3, 6 and so on get a value, while
    // n = 1 and 2 leave them empty, so the store holds both cases.
    if (attribute.isOptional && n % 3 != 0)
        return {};
    switch (attribute.type) {
    case AttributeType::String:
        return QStringLiteral("%1 %2").arg(attribute.name).arg(n);
    case AttributeType::Int:
        // The remainder keeps integers within 0 to 39: n = 39 gives 39, n = 40 starts again at 0.
        return std::int64_t(n % 40);
    case AttributeType::Bool:
        return n % 2 == 0;
    case AttributeType::Double:
        return 0.5 + n;
    case AttributeType::Date:
        return StoreDate::now();
    case AttributeType::Data:
        // The cast keeps the low eight bits of n, so the fill byte repeats after 256 rows.
        return QByteArray(512, static_cast<char>(n));
    case AttributeType::UUID:
        return QUuid::createUuid();
    }
    return {};
}

// SkipWithError marks the run as failed but does not leave the function, so callers must return or
// break themselves. The temporary string lives until the call has ended, which keeps the pointer
// valid.
void fail(benchmark::State& state, const StoreError& error)
{
    state.SkipWithError(error.description.toStdString().c_str());
}

// Writes `path` as version 1 wrote it: only the version-1 tables, 1,000 filled shortcuts.
bool writeVersion1Store(const QString& path, benchmark::State& state)
{
    const VersionedSchema* v1 = SchemaHistory::schema(1);
    MigrationPlan plan;
    // With version 1 as the plan's only schema there is nothing to migrate to, so the file keeps
    // the version-1 layout.
    plan.schemas = {*v1};
    auto opened = ModelContainer::open(path, plan);
    if (!opened) {
        fail(state, opened.error());
        return false;
    }
    // The attributes are taken from the opened schema, so the records are filled with what version
    // 1 declares and not with what the current model has.
    const EntityDescription& shortcut = *opened.value()->schema().entity(QStringLiteral("Shortcut"));
    for (int n = 0; n < shortcutCount; ++n) {
        auto record = std::make_shared<ModelObject>(shortcut);
        for (const AttributeDescription& attribute : shortcut.attributes)
            record->setValue(attribute.name, sampleValue(attribute, n));
        opened.value()->mainContext().insert(record);
    }
    // One save after the loop covers all the inserts.
    if (auto saved = opened.value()->mainContext().save(); !saved) {
        fail(state, saved.error());
        return false;
    }
    return true;
}

// The version-1 file is built once, outside the timed loop, and each iteration migrates a copy of
// it, since a store already migrated would have no stages left to run.
void BM_OpenAndMigrateVersion1Store(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pristine = dir.filePath(QStringLiteral("v1.store"));
    const QString working = dir.filePath(QStringLiteral("default.store"));
    if (!writeVersion1Store(pristine, state))
        return;

    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy refuses to overwrite, so the store migrated in the last round has to go
        // first. In the first round there is nothing to remove and the result is ignored.
        QFile::remove(working);
        QFile::copy(pristine, working);
        state.ResumeTiming();

        // The container lives inside the loop body, so it is closed before the next round replaces
        // the file, and closing it is part of the measured time.
        auto opened = ModelContainer::open(working, AppMigrationPlan::plan());
        if (!opened) {
            fail(state, opened.error());
            break;
        }
        // The start-up probe: one settings record and one shortcut.
        auto context = opened.value()->makeContext();
        benchmark::DoNotOptimize(context->fetch(QStringLiteral("AppSettings"), {.fetchLimit = 1}));
        benchmark::DoNotOptimize(context->fetch<Shortcut>({.fetchLimit = 1}));
        // Proves that the whole migration was measured. A plan that gains a stage needs this count
        // and the message changed with it.
        if (opened.value()->openReport().stagesRun.size() != 14) {
            state.SkipWithError("the store did not pass through the fourteen stages");
            break;
        }
    }
}
BENCHMARK(BM_OpenAndMigrateVersion1Store)->Unit(benchmark::kMillisecond);

// Prepares a migrated store for benchmarks that measure work after opening. A constructor cannot
// return an error, so on failure it marks the state and leaves the container null, which users
// must test first.
class CurrentStore {
public:
    explicit CurrentStore(benchmark::State& state)
    {
        const QString path = m_dir.filePath(QStringLiteral("default.store"));
        if (!writeVersion1Store(path, state))
            return;
        auto opened = ModelContainer::open(path, AppMigrationPlan::plan());
        if (!opened) {
            fail(state, opened.error());
            return;
        }
        container = std::move(opened.value());
    }

    // Declared before the container and so destroyed after it: the store closes before its folder
    // is deleted.
    QTemporaryDir m_dir;
    std::unique_ptr<ModelContainer> container;
};

const FetchDescriptor<Shortcut> slotOrder{
    .sortBy = {SortDescriptor{QStringLiteral("ringIndex")}, SortDescriptor{QStringLiteral("positionInRing")}}};

void BM_FetchShortcutsInSlotOrder(benchmark::State& state)
{
    CurrentStore store(state);
    if (!store.container)
        return;
    for (auto _ : state) {
        // A fresh context each time, so every row is read and turned into a record.
        auto context = store.container->makeContext();
        auto fetched = context->fetch<Shortcut>(slotOrder);
        // The row count is checked too, so a fetch that returns too little cannot pass as a fast
        // one.
        if (!fetched || fetched.value().size() != shortcutCount) {
            state.SkipWithError("fetch failed");
            break;
        }
    }
}
BENCHMARK(BM_FetchShortcutsInSlotOrder)->Unit(benchmark::kMillisecond);

void BM_RenameAndSaveAllShortcuts(benchmark::State& state)
{
    CurrentStore store(state);
    if (!store.container)
        return;
    // The records are fetched from and saved through the same context, and the fetch stays outside
    // the timed loop.
    ModelContext& context = store.container->mainContext();
    auto fetched = context.fetch<Shortcut>(slotOrder);
    if (!fetched) {
        fail(state, fetched.error());
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // The round number gives every record a name it did not have before, "Renamed 1" and then
        // "Renamed 2", so each save has real changes to write.
        ++round;
        for (const auto& shortcut : fetched.value())
            shortcut->setName(QStringLiteral("Renamed %1").arg(round));
        if (auto saved = context.save(); !saved) {
            fail(state, saved.error());
            break;
        }
    }
}
BENCHMARK(BM_RenameAndSaveAllShortcuts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
