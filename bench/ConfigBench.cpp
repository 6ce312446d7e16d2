// The configuration document at the size its budgets are stated for: 1,000 shortcuts. Export
// builds the document from records and encodes it (budget 50 ms); import decodes it and applies
// it to an empty store file, saving once (budget 200 ms).
#include "BenchRecords.h"
#include "model/AppMigrationPlan.h"
#include "model/ConfigDataBuilder.h"
#include "model/ExportRecordConversion.h"
#include "platform/store/ModelContainer.h"
#include "support/FakeWorkspaceIconProvider.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace quorbi;

namespace {

// The settings are never null, so exportRecords() can dereference them without a check.
struct Records {
    std::shared_ptr<AppSettings> settings = AppSettings::create(AppSettings::creationValues());
    std::vector<std::shared_ptr<Ring>> rings;
    std::vector<std::shared_ptr<Shortcut>> shortcuts;
    std::vector<std::shared_ptr<Menu>> menus;
};

Records makeRecords()
{
    Records records;
    const QUuid menuId = QUuid::createUuid();
    records.menus.push_back(Menu::create({menuId, "Main Menu", 0, true, std::nullopt}));
    // Rings count from 1 to match the shortcuts' ringIndex of 1 + i / 200: shortcut 0 sits on ring
    // 1 and shortcut 999 on ring 5 at position 199.
    for (int ring = 1; ring <= bench::ringCount; ++ring)
        records.rings.push_back(bench::makeBenchRing(ring, menuId));
    const QByteArray icon = bench::benchIcon();
    for (int i = 0; i < bench::shortcutCount; ++i)
        records.shortcuts.push_back(bench::makeBenchShortcut(i, menuId, icon));
    return records;
}

// Shared by both benchmarks: the export times this call, and the import uses its result as input.
// The empty lists stand for kinds of record that this data set does not have.
QByteArray exportRecords(const Records& records)
{
    const ConfigData config = ConfigDataBuilder::build(*records.settings, records.rings, records.shortcuts, {},
                                                       records.menus, {}, {}, QStringLiteral("manual"));
    return config.encode().value();
}

void BM_ExportThousandShortcuts(benchmark::State& state)
{
    // Made outside the loop, so the figure covers building and encoding the document but not
    // creating the records.
    const Records records = makeRecords();
    for (auto _ : state)
        benchmark::DoNotOptimize(exportRecords(records));
}
BENCHMARK(BM_ExportThousandShortcuts)->Unit(benchmark::kMillisecond);

void BM_ImportAndApplyThousandShortcuts(benchmark::State& state)
{
    const QByteArray document = exportRecords(makeRecords());
    const FakeWorkspaceIconProvider icons;
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round opens a new file, import-0.store, then import-1.store and so on, because a
        // reused one would already hold the records of the round before. The opening is kept out
        // of the time.
        auto container = store::ModelContainer::open(dir.filePath(QStringLiteral("import-%1.store").arg(run++)),
                                                     AppMigrationPlan::plan());
        if (!container) {
            state.SkipWithError("store did not open");
            break;
        }
        store::ModelContext& context = container.value()->mainContext();
        state.ResumeTiming();

        const ConfigData config = ConfigData::fromJson(document).value();
        auto settings = AppSettings::create(AppSettings::creationValues());
        context.insert(settings);
        ConfigDataBuilder::apply(config, *settings, icons);
        // The lists are dereferenced without a check, which relies on the document coming from
        // makeRecords(), where rings, shortcuts and menus are all filled.
        for (const RingData& ring : *config.rings)
            context.insert(ExportRecordConversion::makeRing(ring));
        for (const ShortcutData& shortcut : *config.shortcuts)
            context.insert(ExportRecordConversion::makeShortcut(shortcut, icons));
        for (const MenuData& menu : *config.menus)
            context.insert(ExportRecordConversion::makeMenu(menu));
        // One save writes all the inserted records, and it belongs to the measured work. The
        // container is destroyed at the end of the loop body with the clock running, so closing
        // the store is counted too.
        benchmark::DoNotOptimize(context.save());
    }
}
BENCHMARK(BM_ImportAndApplyThousandShortcuts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
