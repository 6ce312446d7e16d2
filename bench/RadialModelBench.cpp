// Reloading the ring's model as every change notification does: loadData, which ends in the
// running-apps filter, on a store of 3 menus × 5 rings × 16 slots, with the filter off and with
// it on while 60 applications run (10 of them named by the active menu's slots, 50 placed into
// free slots and added rings). Budget: 2 ms each.
#include "base/Scheduler.h"
#include "model/AppMigrationPlan.h"
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/Ring.h"
#include "model/RingRepository.h"
#include "model/SettingsRepository.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepository.h"
#include "platform/store/ModelContainer.h"
#include "radial/RadialMenuViewModel.h"
#include "services/AppLaunchServiceProtocol.h"
#include "services/IconCache.h"
#include "support/FakeRunningApps.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace quorbi;

namespace {

// The store holds 3 × 5 × 16 = 240 shortcuts, 80 of them in the active menu.
constexpr int menuCount = 3;
constexpr int ringsPerMenu = 5;
constexpr int slotsPerRing = 16;
constexpr int runningCount = 60;
// Must not exceed slotsPerRing, because runningApplications() uses the running number as the slot
// too; from 16 on, the identifiers would match nothing in the store. It must also stay within
// runningCount.
constexpr int configuredRunning = 10;

// Delays are not part of a reload; the tasks they would run are dropped.
class DiscardingScheduler final : public base::Scheduler {
public:
    void schedule(std::chrono::milliseconds, QObject*, std::function<void()>) override { }
};

// Reports every launch as done without starting anything; the model takes a launcher when it is
// built.
class IdleLauncher final : public AppLaunchServiceProtocol {
public:
    bool runTerminalCommand(const QString&, const std::optional<QString>&) override { return true; }
    bool openFolder(const QString&) override { return true; }
    bool openFile(const QString&) override { return true; }
    bool launchApp(const Shortcut&) override { return true; }
};

// The store and the running list both build their identifiers here, so a running application
// matches its slot by the same string: menu 0, ring 2, slot 1 gives org.example.m0r2s1.
QString appId(int menu, int ring, int slot)
{
    return QStringLiteral("org.example.m%1r%2s%3").arg(menu).arg(ring).arg(slot);
}

// A store file of three menus, the first active, each with its own rings full of applications.
struct Store {
    Store()
        : container(
            store::ModelContainer::open(dir.filePath(QStringLiteral("bench.store")), AppMigrationPlan::plan()).value())
        , settings(container->mainContext())
        , shortcuts(container->mainContext(), iconCache)
        , rings(container->mainContext(), &settings)
        , menus(container->mainContext())
    {
        store::ModelContext& context = container->mainContext();
        for (int m = 0; m < menuCount; ++m) {
            const QUuid menuId = QUuid::createUuid();
            context.insert(Menu::create({menuId, QStringLiteral("Menu %1").arg(m), m, m == 0, std::nullopt}));
            // Ring indexes start at 1 and slot positions at 0; runningApplications() counts the
            // same way.
            for (int r = 1; r <= ringsPerMenu; ++r) {
                // The radii grow by 70 a ring, from 170 for ring 1 to 450 for ring 5.
                context.insert(Ring::create({QUuid::createUuid(), r, 100.0 + 70.0 * r, slotsPerRing, true, 0.0,
                                             std::nullopt, menuId, 1.0, 1.0}));
                for (int s = 0; s < slotsPerRing; ++s) {
                    Shortcut::Values values;
                    values.id = QUuid::createUuid();
                    values.name = QStringLiteral("App %1.%2.%3").arg(m).arg(r).arg(s);
                    values.bundleIdentifier = appId(m, r, s);
                    values.ringIndex = r;
                    values.positionInRing = s;
                    values.menuId = menuId;
                    context.insert(Shortcut::create(values));
                }
            }
        }
        // Without the saved records the reload would be timed on the wrong data, so a failed write
        // ends the program.
        if (!context.save()) {
            std::fprintf(stderr, "cannot write the benchmark store\n");
            std::exit(1);
        }
    }

    // Members are built in this order and destroyed in reverse. The folder comes first so that it
    // exists before the container opens its file and is removed only after the container is gone;
    // the repositories follow the container, cache and settings they are given.
    QTemporaryDir dir;
    IconCache iconCache;
    std::unique_ptr<store::ModelContainer> container;
    SettingsRepository settings;
    ShortcutRepository shortcuts;
    RingRepository rings;
    MenuRepository menus;
    DiscardingScheduler scheduler;
    IdleLauncher launcher;
    FakeRunningApps running;
};

QList<x11::RunningApplication> runningApplications()
{
    QList<x11::RunningApplication> apps;
    // Spreads the ten over the active menu's five rings, two to each: i = 7 gives ring 1 + 7 % 5 =
    // 3, slot 7.
    for (int i = 0; i < configuredRunning; ++i)
        apps.append(FakeRunningApps::app(appId(0, 1 + i % ringsPerMenu, i), QStringLiteral("Configured %1").arg(i)));
    // These identifiers occur in no slot. The names count down while the identifiers count up: i =
    // 10 is "Running 50" and i = 59 is "Running 1".
    for (int i = configuredRunning; i < runningCount; ++i)
        apps.append(FakeRunningApps::app(QStringLiteral("org.example.running%1").arg(i),
                                         QStringLiteral("Running %1").arg(runningCount - i)));
    return apps;
}

// The store, the running list and the model are built before the loop, so only the reloads are
// timed.
void BM_LoadData(benchmark::State& state)
{
    const bool filterOn = state.range(0) != 0;
    Store store;
    store.running.setApplications(runningApplications());
    // The last argument finds no data for any string it is asked about.
    RadialMenuViewModel model(store.shortcuts, store.rings, store.settings, store.launcher, &store.menus,
                              store.scheduler, &store.running,
                              [](const QString&) { return std::optional<QByteArray>(); });
    // A toggle, not a setter: it is called once, before the loop, and counts on the filter being
    // off in a new model.
    if (filterOn)
        model.toggleRunningAppsFilter();
    for (auto _ : state) {
        model.loadData();
        benchmark::DoNotOptimize(model.cachedVisibleShortcuts().size());
    }
    // Read once after the last reload, so the report shows what the model held with the filter off
    // and on.
    state.counters["shown"] = static_cast<double>(model.cachedVisibleShortcuts().size());
    state.counters["rings"] = static_cast<double>(model.rings().size());
}
BENCHMARK(BM_LoadData)->ArgName("filter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// The application object is made first and outlives each Store, which is local to a benchmark run.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
