// The Hotkeys page's reload of the launch keys over a store of 5 menus holding 1,000 shortcuts,
// 47 of the active menu's with a key (5 ms): the store read, the filter, the sort, the caps'
// flags and the "Assigned Keys" rows, kept or made anew; the keyed read alone; and reading
// every shortcut, for comparison.
#include "BenchMain.h"
#include "BenchStore.h"
#include "components/AnimationEngine.h"
#include "model/Menu.h"
#include "settings/SettingsPageContext.h"
#include "settings/pages/HotkeysTabView.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/ScriptedAlertPresenter.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPalette>

#include <memory>
#include <optional>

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

// The page over the filled store, with everything its context asks for.
struct Page {
    explicit Page(const QString& path)
        : store(path)
        , animations(clock)
    {
        store.fill();
        store.model->loadSettings();
        store.menus.loadMenus();
        context.settings = store.model.get();
        context.menus = &store.menus;
        context.iconCache = &store.backing.iconCache;
        context.alerts = &alerts;
        context.fileDialogs = &fileDialogs;
        context.scheduler = &store.backing.scheduler;
        context.animations = &animations;
        context.clock = &clock;
        context.setHasUnsavedHotkeyChanges = [this](bool value) { unsaved = value; };
        view = std::make_unique<HotkeysTabView>(context);
        view->resize(670, 452);
    }

    // The next turn of the window's loop: the replaced rows go and the layout requests run.
    // Left queued, they would pile up and make every later deletion scan them.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }

    Store store;
    FakeClock clock;
    AnimationEngine animations;
    ScriptedAlertPresenter alerts;
    FakeFileDialogs fileDialogs;
    SettingsPageContext context;
    bool unsaved = false;
    std::unique_ptr<HotkeysTabView> view;
};

// A reload that finds the same assignments: the page coming on screen, another item changing.
void BM_LoadKeyAssignmentsOfAThousandShortcuts(benchmark::State& state)
{
    Page page(scratchFolder() + "/hotkeys.store");
    for (auto _ : state) {
        page.view->loadKeyAssignments(false);
        Page::settle();
    }
    state.counters["listed"] = static_cast<double>(page.view->keyAssignments().size());
}
BENCHMARK(BM_LoadKeyAssignmentsOfAThousandShortcuts)->Unit(benchmark::kMillisecond);

// A reload after the colours changed, so that every row is made anew, as after switching to a
// menu with other assignments.
void BM_LoadKeyAssignmentsMakingEveryRow(benchmark::State& state)
{
    Page page(scratchFolder() + "/hotkeys-rows.store");
    const QPalette original = QApplication::palette();
    QPalette other = original;
    other.setColor(QPalette::WindowText, QColor(0x20, 0x40, 0x60));
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        flip = !flip;
        QApplication::setPalette(flip ? other : original);
        Page::settle();
        state.ResumeTiming();
        page.view->loadKeyAssignments(false);
        Page::settle();
    }
    QApplication::setPalette(original);
    state.counters["listed"] = static_cast<double>(page.view->keyAssignments().size());
}
BENCHMARK(BM_LoadKeyAssignmentsMakingEveryRow)->Unit(benchmark::kMillisecond);

// The store read of that reload alone: the active menu's keyed shortcuts.
void BM_FetchKeyedShortcutsOfTheActiveMenu(benchmark::State& state)
{
    Store store(scratchFolder() + "/keyed.store");
    store.fill();
    const std::shared_ptr<Menu> active = store.backing.menus.fetchActiveMenu();
    const std::optional<QUuid> menuId = active ? std::optional<QUuid>(active->id()) : std::nullopt;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.backing.shortcuts.fetchKeyedShortcuts(menuId).size());
}
BENCHMARK(BM_FetchKeyedShortcutsOfTheActiveMenu)->Unit(benchmark::kMillisecond);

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
