// The Hotkeys page's reload of the launch keys over a store of 5 menus holding 1,000 shortcuts,
// 47 of the active menu's with a key (5 ms): the store read, the filter, the sort, the caps'
// flags and the rebuilt "Assigned Keys" rows; and the store read alone, the part of that reload
// the page does not control.
#include "BenchMain.h"
#include "BenchStore.h"
#include "components/AnimationEngine.h"
#include "settings/SettingsPageContext.h"
#include "settings/pages/HotkeysTabView.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/ScriptedAlertPresenter.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace quorbi;
using bench::scratchFolder;

namespace {

// The store with the menus and settings models over it.
struct Store {
    explicit Store(const QString& path)
        : backing(path)
        , menus(backing.menus, backing.rings, backing.shortcuts, backing.settings)
        , model(backing.newSettingsModel())
    {
    }

    // 5 menus, 1,000 shortcuts spread over them; the active menu's first 47 carry a key.
    void fill()
    {
        QStringList keys;
        for (const QStringList& row : HotkeysTabView::keyboardRows())
            keys << row;
        backing.fillFiveMenus(0, keys);
    }

    bench::BenchStore backing;
    MenusViewModel menus;
    std::shared_ptr<SettingsViewModel> model;
};

void BM_LoadKeyAssignmentsOfAThousandShortcuts(benchmark::State& state)
{
    Store store(scratchFolder() + "/hotkeys.store");
    store.fill();
    store.model->loadSettings();
    store.menus.loadMenus();

    FakeClock clock;
    AnimationEngine animations(clock);
    ScriptedAlertPresenter alerts;
    FakeFileDialogs fileDialogs;
    SettingsPageContext context;
    context.settings = store.model.get();
    context.menus = &store.menus;
    context.iconCache = &store.backing.iconCache;
    context.alerts = &alerts;
    context.fileDialogs = &fileDialogs;
    context.scheduler = &store.backing.scheduler;
    context.animations = &animations;
    context.clock = &clock;
    bool unsaved = false;
    context.setHasUnsavedHotkeyChanges = [&unsaved](bool value) { unsaved = value; };
    HotkeysTabView page(context);
    page.resize(670, 452);

    for (auto _ : state) {
        page.loadKeyAssignments(false);
        // The next turn of the window's loop: the replaced rows go and the layout requests run.
        // Left queued, they would pile up and make every later deletion scan them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    state.counters["listed"] = static_cast<double>(page.keyAssignments().size());
}
BENCHMARK(BM_LoadKeyAssignmentsOfAThousandShortcuts)->Unit(benchmark::kMillisecond);

void BM_FetchAllShortcuts(benchmark::State& state)
{
    Store store(scratchFolder() + "/fetch.store");
    store.fill();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.backing.shortcuts.fetchAllShortcuts().size());
}
BENCHMARK(BM_FetchAllShortcuts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useScratchHome();
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
