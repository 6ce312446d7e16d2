// The Menus page with 50 menus: one reload of the menus model and the rows it updates in place
// (16 ms, one frame), offscreen.
#include "BenchMain.h"
#include "BenchStore.h"
#include "components/AlertPresenter.h"
#include "components/AnimationEngine.h"
#include "settings/SettingsPageContext.h"
#include "settings/menus/MenusTabView.h"
#include "support/FakeClock.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace quorbi;
using bench::scratchFolder;

namespace {

// A store of 50 menus (every other one with a direct-launch key) and the models over it.
struct Store {
    explicit Store(const QString& path)
        : backing(path)
        , menus(backing.menus, backing.rings, backing.shortcuts, backing.settings)
        , model(backing.newSettingsModel())
    {
        backing.settings.getSettings();
        for (int m = 0; m < 50; ++m) {
            const std::optional<QString> hotkey =
                m % 2 ? std::optional<QString>(QStringLiteral("⌃⌥%1").arg(m % 10)) : std::nullopt;
            backing.context().insert(
                Menu::create({QUuid::createUuid(), QStringLiteral("Menu %1").arg(m + 1), m, m == 0, hotkey}));
        }
        (void)backing.context().save();
    }

    SettingsPageContext pageContext()
    {
        SettingsPageContext made;
        made.settings = model.get();
        made.menus = &menus;
        made.alerts = &alerts;
        made.scheduler = &backing.scheduler;
        made.animations = &animations;
        made.clock = &clock;
        return made;
    }

    bench::BenchStore backing;
    FakeClock clock;
    AnimationEngine animations{clock};
    AlertPresenter alerts;
    MenusViewModel menus;
    std::shared_ptr<SettingsViewModel> model;
};

void BM_MenusTabReloadOfFifty(benchmark::State& state)
{
    // Google Benchmark calls this more than once; each run gets a store of its own.
    static int run = 0;
    Store store(scratchFolder() + QStringLiteral("/menus%1.store").arg(run++));
    MenusTabView page(store.pageContext());
    page.resize(670, 448);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        store.menus.loadMenus();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(page.rows().size());
}
BENCHMARK(BM_MenusTabReloadOfFifty)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useScratchHome();
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
