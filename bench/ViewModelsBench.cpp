// The settings window's models at the sizes their budgets are stated for: loading the 35
// settings and saving them once (2 ms), the catalogue's reload of a store of 5 menus x 5 rings
// holding 1,000 shortcuts (10 ms), one keystroke's application list over 2,000 applications
// with a two-letter search sorted by name (5 ms), and restoring the defaults on that store
// (100 ms).
#include "BenchMain.h"
#include "BenchStore.h"
#include "services/AppDiscoveryService.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

using namespace quorbi;
using bench::BenchStore;
using bench::scratchFolder;

namespace {

void BM_LoadSettingsAndSaveOnce(benchmark::State& state)
{
    BenchStore store(scratchFolder() + "/load.store");
    const auto model = store.newSettingsModel();
    for (auto _ : state) {
        model->loadSettings();
        benchmark::DoNotOptimize(model->saveSettings());
    }
}
BENCHMARK(BM_LoadSettingsAndSaveOnce)->Unit(benchmark::kMicrosecond);

void BM_CatalogueLoadData(benchmark::State& state)
{
    BenchStore store(scratchFolder() + "/catalogue.store");
    const auto model = store.newSettingsModel();
    store.fillFiveMenus(5);
    ConfigViewModel catalogue(store.context(), store.navigation, store.desktop({}), store.iconCache);
    for (auto _ : state)
        catalogue.loadData();
}
BENCHMARK(BM_CatalogueLoadData)->Unit(benchmark::kMillisecond);

void BM_FilteredAppsOfTwoThousand(benchmark::State& state)
{
    const QString applications = scratchFolder() + "/apps/applications";
    bench::writeApplications(applications, 2000);
    BenchStore store(scratchFolder() + "/apps.store");
    const auto model = store.newSettingsModel();
    ConfigViewModel catalogue(store.context(), store.navigation, store.desktop({applications}), store.iconCache);
    bench::discoverApps(catalogue);
    catalogue.setSearchText(QStringLiteral("n b"));
    catalogue.setSortOption(SortOption::name);
    std::size_t shown = 0;
    for (auto _ : state)
        shown = catalogue.filteredApps().size();
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["discovered"] = static_cast<double>(catalogue.appDiscoveryService().discoveredApps().size());
}
BENCHMARK(BM_FilteredAppsOfTwoThousand)->Unit(benchmark::kMillisecond);

void BM_ResetToDefaults(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<BenchStore>(scratchFolder() + QStringLiteral("/reset%1.store").arg(round++));
        auto model = store->newSettingsModel();
        store->fillFiveMenus(5);
        auto catalogue = std::make_unique<ConfigViewModel>(store->context(), store->navigation, store->desktop({}),
                                                           store->iconCache);
        model->setConfigViewModel(catalogue.get());
        state.ResumeTiming();
        model->resetToDefaults();
        state.PauseTiming();
        catalogue.reset();
        model.reset();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResetToDefaults)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    bench::useScratchHome();
    // The folder catalogue reads the text colour from the palette.
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
