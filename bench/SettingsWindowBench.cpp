// The settings window at the sizes its budgets are stated for, offscreen: opening it (the view
// built, the settings loaded, the models made and General laid out: 150 ms), switching between
// the General, Appearance and Hotkeys pages (the pane rebuilt and laid out: 30 ms) and the
// search's filter for one keystroke (0.1 ms).
#include "components/AnimationEngine.h"
#include "model/AppMigrationPlan.h"
#include "model/MenuRepository.h"
#include "model/RingRepository.h"
#include "model/SavedFileRepository.h"
#include "model/SavedTerminalCommandRepository.h"
#include "model/SavedWebsiteRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/log/Logger.h"
#include "platform/store/ModelContainer.h"
#include "platform/workspace/AppResolver.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/IconTheme.h"
#include "platform/workspace/Icons.h"
#include "services/DataSeeder.h"
#include "services/DefaultConfigurationService.h"
#include "services/IconCache.h"
#include "settings/SettingsSearch.h"
#include "settings/SettingsView.h"
#include "support/FakeAppLauncher.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeLaunchAtLogin.h"
#include "support/FakeUpdateManager.h"
#include "support/FakeWorkspaceIconProvider.h"
#include "support/ManualScheduler.h"
#include "support/RecordingWindowManager.h"
#include "support/ScriptedAlertPresenter.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsNavigationContext.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <array>

using namespace quorbi;

namespace {

QString folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

// A store file with the program's repositories and what the window hands its pages.
struct Store {
    explicit Store(const QString& path)
        : container(store::ModelContainer::open(path, AppMigrationPlan::plan()).value())
        , settings(context())
        , shortcuts(context(), iconCache)
        , rings(context(), &settings)
        , menus(context())
        , websites(context(), shortcuts)
        , commands(context())
        , files(context(), shortcuts)
        , service({rings, shortcuts, websites, menus, commands, files}, context(), icons, iconCache)
        , seeder(iconCache)
    {
        settings.getSettings();
        menus.ensureDefaultMenu();
    }

    store::ModelContext& context() { return container->mainContext(); }

    SettingsView::Services services()
    {
        SettingsView::Services made{
            [this] {
                return SettingsViewModel::create({settings, shortcuts, rings, seeder, launcher, service, windows, login,
                                                  updates, context(), scheduler, iconCache});
            },
            navigation,
            [this](SettingsViewModel& model) {
                ConfigViewModel::Desktop desktop;
                desktop.desktopEntries = std::make_shared<const workspace::DesktopEntries>(QStringList());
                desktop.icons = std::make_shared<const workspace::Icons>(
                    std::make_shared<const workspace::IconTheme>(QStringLiteral("hicolor")));
                desktop.iconProvider = std::shared_ptr<const WorkspaceIconProvider>(&icons, [](const auto*) {});
                desktop.resolver = std::make_shared<const workspace::AppResolver>();
                return std::make_unique<ConfigViewModel>(model.modelContext(), navigation, desktop, iconCache, &files,
                                                         &commands);
            },
            &menus,
            {},
            {},
            {},
        };
        made.page.savedWebsiteRepository = &websites;
        made.page.savedFileRepository = &files;
        made.page.savedTerminalCommandRepository = &commands;
        made.page.updateManager = &updates;
        made.page.iconCache = &iconCache;
        made.page.alerts = &alerts;
        made.page.fileDialogs = &dialogs;
        made.page.scheduler = &scheduler;
        made.page.animations = &animations;
        made.page.clock = &clock;
        return made;
    }

    IconCache iconCache;
    FakeWorkspaceIconProvider icons;
    std::unique_ptr<store::ModelContainer> container;
    SettingsRepository settings;
    ShortcutRepository shortcuts;
    RingRepository rings;
    MenuRepository menus;
    SavedWebsiteRepository websites;
    SavedTerminalCommandRepository commands;
    SavedFileRepository files;
    DefaultConfigurationService service;
    DataSeeder seeder;
    FakeAppLauncher launcher;
    RecordingWindowManager windows;
    FakeLaunchAtLogin login;
    FakeUpdateManager updates;
    ManualScheduler scheduler;
    SettingsNavigationContext navigation;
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
    Store store(folder() + "/open.store");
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
    Store store(folder() + "/switch.store");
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
    const QByteArray home = folder().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CONFIG_HOME", home + "/config");
    log::Logger::setStderrEnabled(false);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
