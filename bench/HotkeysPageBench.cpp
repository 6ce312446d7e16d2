// The Hotkeys page's reload of the launch keys over a store of 5 menus holding 1,000 shortcuts,
// 47 of the active menu's with a key (5 ms): the store read, the filter, the sort, the caps'
// flags and the rebuilt "Assigned Keys" rows; and the store read alone, the part of that reload
// the page does not control.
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
#include "settings/HotkeysTabView.h"
#include "settings/SettingsPageContext.h"
#include "support/FakeAppLauncher.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeLaunchAtLogin.h"
#include "support/FakeUpdateManager.h"
#include "support/FakeWorkspaceIconProvider.h"
#include "support/ManualScheduler.h"
#include "support/RecordingWindowManager.h"
#include "support/ScriptedAlertPresenter.h"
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
    }

    store::ModelContext& context() { return container->mainContext(); }

    // 5 menus, 1,000 shortcuts spread over them; the active menu's first 47 carry a key.
    void fill()
    {
        settings.getSettings();
        std::vector<QUuid> menuIds;
        for (int m = 0; m < 5; ++m) {
            menuIds.push_back(QUuid::createUuid());
            context().insert(Menu::create({menuIds.back(), QStringLiteral("Menu %1").arg(m), m, m == 0, std::nullopt}));
        }
        QStringList keys;
        for (const QStringList& row : HotkeysTabView::keyboardRows())
            keys << row;
        for (int i = 0; i < 1000; ++i) {
            Shortcut::Values values;
            values.id = QUuid::createUuid();
            values.name = QStringLiteral("Shortcut %1").arg(i);
            values.bundleIdentifier = QStringLiteral("org.example.App%1").arg(i);
            values.ringIndex = 1 + (i / 40) % 5;
            values.positionInRing = i % 40;
            values.menuId = menuIds[static_cast<std::size_t>(i / 200)];
            if (i < keys.size())
                values.hotkey = keys[i];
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
    MenusViewModel menus;
    std::shared_ptr<SettingsViewModel> model;
};

void BM_LoadKeyAssignmentsOfAThousandShortcuts(benchmark::State& state)
{
    Store store(folder() + "/hotkeys.store");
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
    context.iconCache = &store.iconCache;
    context.alerts = &alerts;
    context.fileDialogs = &fileDialogs;
    context.scheduler = &store.scheduler;
    context.animations = &animations;
    context.clock = &clock;
    bool unsaved = false;
    context.setHasUnsavedHotkeyChanges = [&unsaved](bool value) { unsaved = value; };
    HotkeysTabView page(context);
    page.resize(670, 452);

    for (auto _ : state) {
        page.loadKeyAssignments(false);
        // The replaced rows go on the next turn, as they would in the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["listed"] = static_cast<double>(page.keyAssignments().size());
}
BENCHMARK(BM_LoadKeyAssignmentsOfAThousandShortcuts)->Unit(benchmark::kMillisecond);

void BM_FetchAllShortcuts(benchmark::State& state)
{
    Store store(folder() + "/fetch.store");
    store.fill();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.shortcuts.fetchAllShortcuts().size());
}
BENCHMARK(BM_FetchAllShortcuts)->Unit(benchmark::kMillisecond);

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
