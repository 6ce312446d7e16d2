/*
 * Builds a complete AppCoordinator around fakes that a test can drive and inspect. Tests change
 * settings or menus through the repositories, feed keys and raw input through the fakes, let
 * queued work run with settle, and then read the log, the grabber's registrations, the recording
 * window or the counters. The three repositories share the store's main context, and the
 * coordinator holds references to nearly everything else, so it is created last and destroyed
 * first. The log store is shared by the whole process and is cleared once setup is done.
 */
#pragma once
// The trigger coordinator over real parts where a user has them: a store file with the
// program's repositories, the real hot-key manager over a fake key grabber, the mouse-chord
// and double-tap managers over fake raw input, a trackpad manager with one fake touchpad, the
// real login-item service on a private autostart file, and a recording ring window.
#include "app/AppCoordinator.h"
#include "model/AppMigrationPlan.h"
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/ProgramNotifications.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/desktop/Autostart.h"
#include "platform/log/LogLevel.h"
#include "platform/log/LogStore.h"
#include "platform/store/ModelContainer.h"
#include "services/ActivationPolicy.h"
#include "services/IconCache.h"
#include "services/LaunchAtLoginService.h"
#include "services/UpdateManager.h"
#include "services/UpdateUserDriverDelegate.h"
#include "support/FakeKeyGrabber.h"
#include "support/FakeRawInputSource.h"
#include "support/FakeWallClock.h"
#include "support/ManualScheduler.h"
#include "support/RecordingWindowManager.h"
#include "support/StoreFile.h"
#include "triggers/ActiveTrackpadManager.h"
#include "triggers/HotkeyManager.h"
#include "triggers/HotkeyText.h"
#include "triggers/ModifierDoubleTapManager.h"
#include "triggers/MouseClickManager.h"
#include "triggers/PermissionState.h"
#include "triggers/PermissionsCoordinator.h"
#include "triggers/TrackpadGestureManager.h"

#include "base/SteadyClock.h"
#include "platform/touch/TouchpadSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// One touchpad that is there whenever asked for; counts how often it was started.
class OneTouchpad final : public quorbi::touch::TouchpadSupport {
public:
    // The counter belongs to whoever made the touchpad and is only pointed to, so it must outlive
    // the pads, which are shared and may be kept by the trackpad manager.
    class Pad final : public quorbi::touch::TouchpadDevice {
    public:
        explicit Pad(int* starts)
            : m_starts(starts)
        {
        }
        QString path() const override { return QStringLiteral("/dev/input/event-test"); }
        // The frame handler is dropped, so no touch frames arrive from this pad; a test can see
        // that listening began, but not a gesture.
        void start(FrameHandler) override { ++*m_starts; }
        void stop() override { }

    private:
        int* m_starts;
    };
    explicit OneTouchpad(int* starts)
        : m_starts(starts)
    {
    }
    // Each call makes a new pad, but all of them add to the same counter. If two lists are made
    // and the pad of each is started once, the count is 2.
    std::optional<std::vector<std::shared_ptr<quorbi::touch::TouchpadDevice>>> createList(QStringList*) override
    {
        return std::vector<std::shared_ptr<quorbi::touch::TouchpadDevice>>{std::make_shared<Pad>(m_starts)};
    }

private:
    int* m_starts;
};

// The permission checks answered by the test: whether global input works and what the user
// answers in the alert (0 opens the settings, 1 quits).
struct PermissionAnswers {
    // The defaults describe a user who has granted access. The callbacks read these fields when
    // they are called, so a test can change an answer midway and the next check sees it.
    bool trusted = true;
    int alertAnswer = 0;
    int alerts = 0;
    std::shared_ptr<quorbi::triggers::PermissionState> state;

    // The callbacks hold this object's address, so it must stay where it is and outlive their use
    // through the shared state. A copy would still answer from the fields of the original.
    PermissionAnswers()
    {
        quorbi::triggers::PermissionEnvironment environment;
        environment.isInputTrusted = [this] { return trusted; };
        environment.runAlert = [this](const quorbi::triggers::PermissionAlert&) {
            ++alerts;
            return alertAnswer;
        };
        environment.openSettings = [](const QString&) {};
        state = std::make_shared<quorbi::triggers::PermissionState>(environment);
    }
};

class CoordinatorTest : public ::testing::Test {
protected:
    CoordinatorTest()
    {
        // QSettings values persist between runs, so a cached permission from an earlier test is
        // removed before the coordinator is built.
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"))
            .remove(QStringLiteral("quorbi.accessibility.permissions.cached"));
        auto opened = quorbi::store::ModelContainer::open(file.path(), quorbi::AppMigrationPlan::plan());
        // GoogleTest's fatal assertions cannot be used in a constructor, so the failure is
        // recorded and setup ends early. The repositories and the coordinator are then left null.
        if (!opened.ok()) {
            ADD_FAILURE() << opened.error().description.toStdString();
            return;
        }
        store = std::move(opened).value();
        settingsRepository = std::make_unique<quorbi::SettingsRepository>(store->mainContext());
        shortcutRepository = std::make_unique<quorbi::ShortcutRepository>(store->mainContext(), iconCache);
        menuRepository = std::make_unique<quorbi::MenuRepository>(store->mainContext());
        // The services are handed over as references or pointers to this fixture's members, not as
        // copies, so a test that changes a fake changes what the coordinator sees. The last
        // callback counts requests to quit instead of ending the test process.
        coordinator = std::make_unique<quorbi::AppCoordinator>(quorbi::AppCoordinator::Services{
            *settingsRepository,
            *menuRepository,
            *shortcutRepository,
            window,
            nullptr,
            hotkeys,
            mouse,
            doubleTap,
            trackpad,
            launchAtLogin,
            updates,
            &updateDriver,
            policy,
            permissions.state,
            scheduler,
            [this] { ++terminations; },
        });
        // Clearing comes last, so entries written while the parts were being built do not show up
        // in logged().
        quorbi::log::LogStore::shared().clear();
    }

    ~CoordinatorTest() override
    {
        // The coordinator goes first, while the members it refers to still exist. Events are then
        // processed so that work it left in the queue runs here and not in the middle of the next
        // test.
        coordinator.reset();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<quorbi::AppSettings> settings() { return settingsRepository->getSettings(); }
    // A failed ASSERT returns from this helper and not from the test that called it, so the test
    // goes on with the failure recorded.
    void saveSettings() { ASSERT_TRUE(settingsRepository->saveSettings()); }

    std::shared_ptr<quorbi::Menu> addMenu(const QString& name, qint64 index, std::optional<QString> hotkey,
                                          bool active = false)
    {
        // A new identifier is made on each call, so two menus with the same name or index remain
        // separate records.
        auto menu = quorbi::Menu::create({QUuid::createUuid(), name, index, active, std::move(hotkey)});
        EXPECT_TRUE(menuRepository->save(menu));
        return menu;
    }

    // Lets queued presses and next-turn work run.
    static void settle() { QCoreApplication::processEvents(); }

    // "category|level|message" for every entry since the fixture started, oldest first.
    static QStringList logged()
    {
        QStringList lines;
        for (const auto& entry : quorbi::log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
            lines << entry.category + u'|' + quorbi::log::logLevelName(entry.level) + u'|' + entry.message;
        return lines;
    }
    // The separator is part of the prefix, so asking for "hotkey" does not also return a longer
    // category that begins with the same letters.
    static QStringList loggedIn(const QString& category)
    {
        QStringList lines;
        for (const QString& line : logged())
            if (line.startsWith(category + u'|'))
                lines << line;
        return lines;
    }

    // Registrations the grabber holds for `identifier`, as (key code, modifiers) or characters.
    int registrationsOf(std::uint32_t identifier) const
    {
        // Counting, instead of answering yes or no, lets a test tell a key that was registered
        // twice from one registered once; 0 means that it was released or not taken.
        int count = 0;
        for (const auto& registration : grabber.registrations())
            if (registration.id.id == identifier)
                ++count;
        return count;
    }

    // Members are destroyed in reverse order, so the store is released before the file beneath it
    // goes away.
    StoreFile file;
    std::unique_ptr<quorbi::store::ModelContainer> store;
    quorbi::IconCache iconCache;
    std::unique_ptr<quorbi::SettingsRepository> settingsRepository;
    std::unique_ptr<quorbi::ShortcutRepository> shortcutRepository;
    std::unique_ptr<quorbi::MenuRepository> menuRepository;

    // Declared ahead of the mouse and double-tap managers, whose initializers copy its shared
    // state; moved below them, it would be read before it was constructed.
    PermissionAnswers permissions;
    quorbi::FakeKeyGrabber grabber;
    quorbi::triggers::HotkeyManager hotkeys{grabber};
    quorbi::FakeRawInputSource input;
    quorbi::base::SteadyClock clock;
    quorbi::triggers::MouseClickManager mouse{input, permissions.state};
    quorbi::triggers::ModifierDoubleTapManager doubleTap{input, clock, permissions.state};
    // The trackpad's factory passes this counter's address to every touchpad it makes, so the
    // counter is declared first and outlives the manager.
    int touchpadStarts = 0;
    quorbi::triggers::TrackpadGestureManager trackpad{
        std::make_shared<quorbi::base::SteadyClock>(),
        [this](QString*) { return std::make_unique<OneTouchpad>(&touchpadStarts); },
        std::make_shared<quorbi::triggers::ActiveTrackpadManager>()};
    QTemporaryDir autostartFolder;
    quorbi::LaunchAtLoginService launchAtLogin{quorbi::desktop::Autostart(
        autostartFolder.filePath(QStringLiteral("autostart/quorbi.desktop")), QStringLiteral("/usr/bin/quorbi"))};
    quorbi::ManualScheduler scheduler;
    quorbi::ActivationPolicy policy;
    // No feed and no bus: a manual check only shows that checking is not set up.
    quorbi::UpdateUserDriverDelegate updateDriver{policy, QDBusConnection(QStringLiteral("no-bus"))};
    quorbi::FakeWallClock wallClock;
    quorbi::UpdateManager updates{updateDriver, {}, scheduler, wallClock, {}};
    quorbi::RecordingWindowManager window;
    int terminations = 0;
    // Declared last because it refers to the members above; even without the explicit reset it
    // would be destroyed before them.
    std::unique_ptr<quorbi::AppCoordinator> coordinator;
};
