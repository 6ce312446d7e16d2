/*
 * Runs the program on a real store file with fake input and a manual scheduler, and checks what
 * each stage leaves behind: the ring, the hot key registrations, the tray icon, the log and the
 * closed store. The tests go through `start()`, which builds and seeds, then `launch()`, which
 * finishes launching and lets posted events run, and `stop()`, which destroys the program. The
 * store file belongs to the fixture and outlives the program, so a test can stop, start again and
 * see which choices were really stored.
 */
#include "ProgramFixture.h"

#include "QtPrinters.h"

#include "app/AppCoordinator.h"
#include "app/ServiceContainer.h"
#include "app/SettingsWindow.h"
#include "app/SettingsWindowHost.h"
#include "components/SwitchToggle.h"
#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/SettingsRepository.h"
#include "platform/desktop/Tray.h"
#include "radial/WindowManager.h"
#include "services/ActivationPolicy.h"
#include "services/DataSeeder.h"
#include "services/UpdateUserDriverDelegate.h"
#include "settings/pages/GeneralTabView.h"
#include "settings/window/SettingsView.h"
#include "shared/WindowManaging.h"
#include "viewmodels/SettingsViewModel.h"

#include <QFile>

#include <sqlite3.h>

using namespace quorbi;

namespace {

// Reads through a connection of its own, so call it once the program has closed the store. A
// failed open, prepare or step gives an empty string, which fails the comparison with "ok".
QString integrityOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // Finalizing a null statement does nothing, so a failed prepare needs no branch here.
        sqlite3_finalize(statement);
    }
    // Closed after a failed open too, since SQLite normally hands out a handle even then.
    sqlite3_close(db);
    return result;
}

// Without an X server or a session bus: the program builds, seeds the store, shows the ring at
// launch, and closes the store when it goes.
TEST_F(ProgramTest, BuildsOffscreenWithTheIdlePlatformAndClosesTheStoreWhenItGoes)
{
    start();
    ServiceContainer& container = program->serviceContainer();
    EXPECT_TRUE(container.hasDataSeeder()) << "the start-up seeding made the seeder";
    EXPECT_GT(file.rowCount(QStringLiteral("ZSHORTCUT")), 0);
    // Seeding belongs to `start()`; the coordinator and the ring wait for `finishLaunching()`.
    EXPECT_FALSE(program->appCoordinator().isInitialized());
    EXPECT_FALSE(container.windowManager().isMenuVisible());
    EXPECT_EQ(container.activationPolicy().policy(), ActivationPolicy::Policy::accessory);

    launch();
    EXPECT_TRUE(program->appCoordinator().isInitialized());
    EXPECT_TRUE(container.windowManager().isMenuVisible()) << "launching shows the ring";
    EXPECT_EQ(registrationsOf(1), 1);

    // SQLite removes the -wal file when the last connection closes cleanly, so its absence shows
    // that the program let go of the store. It is looked for before `integrityOf` opens the file
    // again.
    stop();
    EXPECT_FALSE(QFile::exists(file.path() + QStringLiteral("-wal")));
    EXPECT_EQ(integrityOf(file.path()), QStringLiteral("ok"));
}

TEST_F(ProgramTest, TheContainerMakesItsSeederOnFirstUseAndAnswersTheTaskbarQuestionFromTheSettings)
{
    auto store = openStore();
    auto platform = PlatformServices::idle();
    {
        // The container borrows the store and the platform, so its scope ends before the store is
        // reset.
        ServiceContainer container(*store, *platform);
        EXPECT_FALSE(container.hasDataSeeder());
        DataSeeder& seeder = container.dataSeeder();
        // Equal addresses show that the second call gives the same seeder, not a new one.
        EXPECT_EQ(&container.dataSeeder(), &seeder);

        // The callback is fetched once and called twice: the answer turning from false to true
        // shows that it asks the settings at each call.
        const auto& shouldShow = container.updateUserDriverDelegate().shouldShowDockIcon;
        ASSERT_TRUE(shouldShow);
        EXPECT_FALSE(shouldShow());
        container.settingsRepository().getSettings()->setShowDockIcon(true);
        ASSERT_TRUE(container.settingsRepository().saveSettings());
        EXPECT_TRUE(shouldShow());
    }
    store.reset();
    EXPECT_FALSE(QFile::exists(file.path() + QStringLiteral("-wal")));
}

TEST_F(ProgramTest, TheOneTimeSetUpRunsOnce)
{
    start();
    launch();
    const auto* model = program->serviceContainer().ringWindow().radialMenuViewModel();
    ASSERT_NE(model, nullptr);
    // A second `finishLaunching()` must leave the view model where it was, hence the comparison of
    // pointers.
    program->finishLaunching();
    EXPECT_EQ(program->serviceContainer().ringWindow().radialMenuViewModel(), model)
        << "the ring's content is not built a second time";
}

TEST_F(ProgramTest, AReopenShowsTheRing)
{
    start();
    launch();
    WindowManaging& window = program->serviceContainer().windowManager();
    // Launching has already shown the ring; without hiding it the check would pass even if
    // `reopen()` did nothing.
    window.hideMenu();
    program->reopen();
    EXPECT_TRUE(window.isMenuVisible());
}

TEST_F(ProgramTest, WithTheRealIdleGrabberTheMainHotKeyFailsAndIsLogged)
{
    // Built by hand because the fixture's `start()` would put the fake grabber in place of the
    // idle one.
    auto platform = PlatformServices::idle();
    program = std::make_unique<QuorbiApp>(openStore(), std::move(platform));
    program->start();
    // `logged()` joins category, level and message with bars, so this one string checks all three.
    EXPECT_TRUE(logged().contains(QStringLiteral(
        "hotkey|error|Failed to register global hotkey '⌥Space' (likely already in use by another app)")));
    stop();
}

TEST_F(ProgramTest, TheSettingsWindowShowsTheSettingsViewAndAReplacedConfigurationReRegistersTheTriggers)
{
    start();
    launch();
    ServiceContainer& container = program->serviceContainer();
    auto work = Menu::create({QUuid::createUuid(), QStringLiteral("Work"), 1, false, QStringLiteral("W")});
    EXPECT_TRUE(container.menuRepository().save(work));
    program->appCoordinator().registerMenuHotkeys();
    // Asserted first, so that the count of 0 after the reset means a registration that went away.
    ASSERT_EQ(registrationsOf(AppCoordinator::firstMenuHotkeyID + 1), 1);

    program->settingsWindowHost().showSettings();
    auto* view = qobject_cast<SettingsView*>(program->settingsWindowHost().window()->content());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->catalogue(), nullptr);
    EXPECT_NE(view->menus(), nullptr);

    // A reset replaces every menu: the deleted menu's hot key goes, the main one comes back.
    view->settingsModel().resetToDefaults();
    // Lets whatever the reset has posted run before the registrations are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(registrationsOf(AppCoordinator::firstMenuHotkeyID + 1), 0);
    EXPECT_EQ(registrationsOf(1), 1);
    program->settingsWindowHost().window()->close();
}

// The "Menu Bar Icon" switch takes the tray icon away once the change is saved, the stored
// choice holds from the next start on, and a reset brings the icon back. Hidden, the program is
// still reached by a second start (the re-open request).
TEST_F(ProgramTest, TheMenuBarIconSettingShowsAndHidesTheTray)
{
    start();
    launch();
    EXPECT_TRUE(program->tray().isVisible());

    program->settingsWindowHost().showSettings();
    auto* view = qobject_cast<SettingsView*>(program->settingsWindowHost().window()->content());
    ASSERT_NE(view, nullptr);
    view->chooseTab(SettingTab::general);
    auto* general = view->findChild<GeneralTabView*>();
    ASSERT_NE(general, nullptr);
    // The click toggles, so it turns the icon off only if the switch starts out on.
    ASSERT_TRUE(general->menuBarIconSwitch()->isChecked());
    general->menuBarIconSwitch()->click();
    // The save is delayed; moving the manual scheduler on by that delay triggers it without real
    // waiting.
    scheduler.advance(SettingsViewModel::autoSaveDelay);
    EXPECT_FALSE(program->serviceContainer().settingsRepository().getSettings()->showMenuBarIcon());
    EXPECT_FALSE(program->tray().isVisible()) << "the switch turned off did not hide the icon";
    program->settingsWindowHost().window()->close();
    stop();

    // A new program on the same file, so the hidden icon can come only from the stored setting. It
    // is checked before `launch()`, since the choice has to hold from `start()` on.
    start();
    EXPECT_FALSE(program->tray().isVisible()) << "the stored choice was not applied at start";
    launch();
    WindowManaging& window = program->serviceContainer().windowManager();
    window.hideMenu();
    program->reopen();
    EXPECT_TRUE(window.isMenuVisible());

    program->settingsWindowHost().showSettings();
    // The earlier view went with the first program, so the pointer is fetched anew.
    view = qobject_cast<SettingsView*>(program->settingsWindowHost().window()->content());
    ASSERT_NE(view, nullptr);
    view->settingsModel().resetToDefaults();
    QCoreApplication::processEvents();
    EXPECT_TRUE(program->tray().isVisible()) << "a reset did not bring the icon back";
    program->settingsWindowHost().window()->close();
}

} // namespace
