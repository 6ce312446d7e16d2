// The Menus page with 50 menus: one reload of the menus model and the rows it updates in place
// (16 ms, one frame), offscreen.
#include "components/AlertPresenter.h"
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
#include "services/DataSeeder.h"
#include "services/DefaultConfigurationService.h"
#include "services/IconCache.h"
#include "settings/MenusTabView.h"
#include "settings/SettingsPageContext.h"
#include "support/FakeAppLauncher.h"
#include "support/FakeClock.h"
#include "support/FakeLaunchAtLogin.h"
#include "support/FakeUpdateManager.h"
#include "support/FakeWorkspaceIconProvider.h"
#include "support/ManualScheduler.h"
#include "support/RecordingWindowManager.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace quorbi;

namespace {

QString folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

// A store of 50 menus (every other one with a direct-launch key) and the models over it.
struct Store {
    explicit Store(const QString& path)
        : container(store::ModelContainer::open(path, AppMigrationPlan::plan()).value())
        , settings(context())
        , shortcuts(context(), iconCache)
        , rings(context(), &settings)
        , menuRepository(context())
        , websites(context(), shortcuts)
        , commands(context())
        , files(context(), shortcuts)
        , service({rings, shortcuts, websites, menuRepository, commands, files}, context(), icons, iconCache)
        , seeder(iconCache)
        , menus(menuRepository, rings, shortcuts, settings)
    {
        model = SettingsViewModel::create({settings, shortcuts, rings, seeder, launcher, service, windows, login,
                                           updates, context(), scheduler, iconCache});
        settings.getSettings();
        for (int m = 0; m < 50; ++m) {
            const std::optional<QString> hotkey =
                m % 2 ? std::optional<QString>(QStringLiteral("⌃⌥%1").arg(m % 10)) : std::nullopt;
            context().insert(
                Menu::create({QUuid::createUuid(), QStringLiteral("Menu %1").arg(m + 1), m, m == 0, hotkey}));
        }
        (void)context().save();
    }

    store::ModelContext& context() { return container->mainContext(); }

    SettingsPageContext pageContext()
    {
        SettingsPageContext made;
        made.settings = model.get();
        made.menus = &menus;
        made.alerts = &alerts;
        made.scheduler = &scheduler;
        made.animations = &animations;
        made.clock = &clock;
        return made;
    }

    IconCache iconCache;
    FakeWorkspaceIconProvider icons;
    std::unique_ptr<store::ModelContainer> container;
    SettingsRepository settings;
    ShortcutRepository shortcuts;
    RingRepository rings;
    MenuRepository menuRepository;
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
    Store store(folder() + QStringLiteral("/menus%1.store").arg(run++));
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
    const QByteArray home = folder().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CONFIG_HOME", home + "/config");
    log::Logger::setStderrEnabled(false);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
