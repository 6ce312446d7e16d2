// The settings window at the sizes its budgets are stated for, offscreen: opening it (the view
// built, the settings loaded, the models made and General laid out: 150 ms), switching between
// the General, Appearance and Hotkeys pages (the pane rebuilt and laid out: 30 ms) and the
// search's filter for one keystroke (0.1 ms).
#include "BenchMain.h"
#include "BenchStore.h"
#include "components/AnimationEngine.h"
#include "settings/window/SettingsSearch.h"
#include "settings/window/SettingsView.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/ScriptedAlertPresenter.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <array>

using namespace quorbi;
using bench::scratchFolder;

namespace {

// A store file with the program's repositories and what the window hands its pages.
struct Store {
    explicit Store(const QString& path)
        : backing(path)
    {
        backing.settings.getSettings();
        backing.menus.ensureDefaultMenu();
    }

    SettingsView::Services services()
    {
        SettingsView::Services made{
            [this] { return backing.newSettingsModel(); },
            backing.navigation,
            [this](SettingsViewModel& model) {
                return std::make_unique<ConfigViewModel>(model.modelContext(), backing.navigation,
                                                         backing.desktop(QStringList()), backing.iconCache,
                                                         &backing.files, &backing.commands);
            },
            &backing.menus,
            {},
            {},
            {},
        };
        made.page.savedWebsiteRepository = &backing.websites;
        made.page.savedFileRepository = &backing.files;
        made.page.savedTerminalCommandRepository = &backing.commands;
        made.page.updateManager = &backing.updates;
        made.page.iconCache = &backing.iconCache;
        made.page.alerts = &alerts;
        made.page.fileDialogs = &dialogs;
        made.page.scheduler = &backing.scheduler;
        made.page.animations = &animations;
        made.page.clock = &clock;
        return made;
    }

    bench::BenchStore backing;
    ScriptedAlertPresenter alerts;
    FakeFileDialogs dialogs;
    FakeClock clock;
    AnimationEngine animations{clock};
};

// The window's frame around a new view, 870 x 500.
std::unique_ptr<QWidget> makeWindow(Store& store, SettingsView** view)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    *view = new SettingsView(store.services(), window.get());
    layout->addWidget(*view);
    window->resize(870, 500);
    return window;
}

void BM_OpenSettingsWindow(benchmark::State& state)
{
    Store store(scratchFolder() + "/open.store");
    for (auto _ : state) {
        SettingsView* view = nullptr;
        auto window = makeWindow(store, &view);
        window->show();
        window->layout()->activate();
        benchmark::DoNotOptimize(view->page());
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchPages(benchmark::State& state)
{
    Store store(scratchFolder() + "/switch.store");
    SettingsView* view = nullptr;
    auto window = makeWindow(store, &view);
    window->show();
    const std::array<SettingTab, 3> tabs{SettingTab::general, SettingTab::appearance, SettingTab::hotkeys};
    std::size_t next = 1;
    for (auto _ : state) {
        view->chooseTab(tabs[next]);
        window->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        next = (next + 1) % tabs.size();
    }
}
BENCHMARK(BM_SwitchPages)->Unit(benchmark::kMillisecond);

void BM_FilterSettingsSearchPerKeystroke(benchmark::State& state)
{
    const QString typed = QStringLiteral("background size");
    filterSettingsSearch(typed); // the table is built once, on the first search
    int length = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filterSettingsSearch(typed.left(length)));
        length = length % typed.size() + 1;
    }
}
BENCHMARK(BM_FilterSettingsSearchPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useScratchHome();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    return bench::runBenchmarks(argc, argv);
}
