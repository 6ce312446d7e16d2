// The settings window's models at the sizes their budgets are stated for: loading the 35
// settings and saving them once (2 ms), the catalogue's reload of a store of 5 menus x 5 rings
// holding 1,000 shortcuts (10 ms), one keystroke's application list over 2,000 applications
// with a two-letter search sorted by name (5 ms), and restoring the defaults on that store
// (100 ms).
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
#include "services/AppDiscoveryService.h"
#include "services/DataSeeder.h"
#include "services/DefaultConfigurationService.h"
#include "services/IconCache.h"
#include "support/FakeAppLauncher.h"
#include "support/FakeLaunchAtLogin.h"
#include "support/FakeUpdateManager.h"
#include "support/FakeWorkspaceIconProvider.h"
#include "support/ManualScheduler.h"
#include "support/RecordingWindowManager.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsNavigationContext.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace quorbi;

namespace {

QString folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

// A store file with the program's repositories, the configuration service and both models.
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
        model = SettingsViewModel::create({settings, shortcuts, rings, seeder, launcher, service, windows, login,
                                           updates, context(), scheduler, iconCache});
    }

    store::ModelContext& context() { return container->mainContext(); }

    ConfigViewModel::Desktop desktop(const QStringList& applicationFolders)
    {
        ConfigViewModel::Desktop made;
        made.desktopEntries = std::make_shared<const workspace::DesktopEntries>(applicationFolders);
        made.icons = std::make_shared<const workspace::Icons>(
            std::make_shared<const workspace::IconTheme>(QStringLiteral("hicolor")));
        made.iconProvider = std::shared_ptr<const WorkspaceIconProvider>(&icons, [](const auto*) {});
        made.resolver = std::make_shared<const workspace::AppResolver>();
        return made;
    }

    // 5 menus of 5 rings each, 1,000 shortcuts spread over them.
    void fill()
    {
        settings.getSettings();
        std::vector<QUuid> menuIds;
        for (int m = 0; m < 5; ++m) {
            menuIds.push_back(QUuid::createUuid());
            context().insert(Menu::create({menuIds.back(), QStringLiteral("Menu %1").arg(m), m, m == 0, std::nullopt}));
            for (int r = 1; r <= 5; ++r)
                context().insert(Ring::create(
                    {QUuid::createUuid(), r, 150.0 + 80 * r, 40, true, 0, false, menuIds.back(), 1.0, 1.0}));
        }
        for (int i = 0; i < 1000; ++i) {
            Shortcut::Values values;
            values.id = QUuid::createUuid();
            values.name = QStringLiteral("Shortcut %1").arg(i);
            values.bundleIdentifier = QStringLiteral("org.example.App%1").arg(i);
            values.ringIndex = 1 + (i / 40) % 5;
            values.positionInRing = i % 40;
            values.menuId = menuIds[static_cast<std::size_t>(i / 200)];
            context().insert(Shortcut::create(values));
        }
        context().save();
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
    std::shared_ptr<SettingsViewModel> model;
};

void BM_LoadSettingsAndSaveOnce(benchmark::State& state)
{
    Store store(folder() + "/load.store");
    for (auto _ : state) {
        store.model->loadSettings();
        store.model->saveSettings();
    }
}
BENCHMARK(BM_LoadSettingsAndSaveOnce)->Unit(benchmark::kMicrosecond);

void BM_CatalogueLoadData(benchmark::State& state)
{
    Store store(folder() + "/catalogue.store");
    store.fill();
    ConfigViewModel catalogue(store.context(), store.navigation, store.desktop({}), store.iconCache);
    for (auto _ : state)
        catalogue.loadData();
}
BENCHMARK(BM_CatalogueLoadData)->Unit(benchmark::kMillisecond);

void BM_FilteredAppsOfTwoThousand(benchmark::State& state)
{
    const QString applications = folder() + "/apps/applications";
    QDir().mkpath(applications);
    for (int i = 0; i < 2000; ++i) {
        QFile entry(QStringLiteral("%1/org.example.App%2.desktop").arg(applications).arg(i));
        if (entry.open(QIODevice::WriteOnly))
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1 %2\nExec=true\n")
                            .arg(QChar(u'a' + i % 26))
                            .arg(i)
                            .toUtf8());
    }
    Store store(folder() + "/apps.store");
    ConfigViewModel catalogue(store.context(), store.navigation, store.desktop({applications}), store.iconCache);
    catalogue.appDiscoveryService().loadApps();
    while (!catalogue.appDiscoveryService().hasLoadedApps())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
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
        auto store = std::make_unique<Store>(folder() + QStringLiteral("/reset%1.store").arg(round++));
        store->fill();
        auto catalogue = std::make_unique<ConfigViewModel>(store->context(), store->navigation, store->desktop({}),
                                                           store->iconCache);
        store->model->setConfigViewModel(catalogue.get());
        state.ResumeTiming();
        store->model->resetToDefaults();
        state.PauseTiming();
        catalogue.reset();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResetToDefaults)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    const QByteArray home = folder().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CONFIG_HOME", home + "/config");
    log::Logger::setStderrEnabled(false);
    // The folder catalogue reads the text colour from the palette.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
