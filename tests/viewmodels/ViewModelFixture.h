#pragma once

// The settings model over a real store, the real configuration service in a private home
// folder, the program's notification centre, and fakes for what the model only holds. The
// automatic save runs on a manual scheduler; `events` records, in order, the trigger callbacks
// ("hotkey:<text>", "mouse:", "doubleTap:", "gesture:"), the program notifications
// ("settingsChanged", ...) and "configurationReplaced".
#include "services/ConfigServiceFixture.h"

#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/workspace/AppResolver.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/IconTheme.h"
#include "platform/workspace/Icons.h"
#include "services/DataSeeder.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsNavigationContext.h"
#include "viewmodels/SettingsViewModel.h"

#include "support/FakeAppLauncher.h"
#include "support/FakeLaunchAtLogin.h"
#include "support/FakeUpdateManager.h"
#include "support/ManualScheduler.h"
#include "support/RecordingWindowManager.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <memory>

class SettingsModelTest : public ConfigServiceTest {
protected:
    SettingsModelTest()
    {
        iconCache.setApplicationIconRenderer(
            [](const QString& id) { return std::optional<QByteArray>(QByteArray("icon of ") + id.toUtf8()); });
        for (const QString& name :
             {quorbi::ProgramNotifications::settingsChanged, quorbi::ProgramNotifications::ringConfigurationChanged,
              quorbi::ProgramNotifications::shortcutsChanged, quorbi::ProgramNotifications::activeMenuChanged}) {
            const QString shortName = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
            quorbi::notify::NotificationCenter::shared().observe(name, &m_observer,
                                                                 [this, shortName] { events << shortName; });
        }
    }

    // Made on first use, with the four callbacks set.
    quorbi::SettingsViewModel& model()
    {
        if (!m_model)
            m_model = makeModel();
        return *m_model;
    }
    std::shared_ptr<quorbi::SettingsViewModel>& modelPointer()
    {
        model();
        return m_model;
    }

    std::shared_ptr<quorbi::SettingsViewModel> makeModel()
    {
        auto made = quorbi::SettingsViewModel::create({*settingsRepository, *shortcutRepository, *ringRepository,
                                                       seeder, launcher, service(), windows, login, updates, context(),
                                                       scheduler, iconCache});
        made->onHotkeyChanged = [this](const QString& text) { events << "hotkey:" + text; };
        made->onMouseShortcutChanged = [this](const QString& text) { events << "mouse:" + text; };
        made->onModifierDoubleTapChanged = [this](const QString& text) { events << "doubleTap:" + text; };
        made->onTrackpadGestureChanged = [this](const QString& text) { events << "gesture:" + text; };
        QObject::connect(made.get(), &quorbi::SettingsViewModel::configurationReplaced, &m_observer,
                         [this] { events << QStringLiteral("configurationReplaced"); });
        return made;
    }

    // The desktop of this test binary's environment; icons of files and folders from the fake.
    quorbi::ConfigViewModel::Desktop desktop()
    {
        quorbi::ConfigViewModel::Desktop made;
        made.desktopEntries = std::make_shared<const quorbi::workspace::DesktopEntries>();
        made.icons = std::make_shared<const quorbi::workspace::Icons>(
            std::make_shared<const quorbi::workspace::IconTheme>(QStringLiteral("hicolor")));
        made.iconProvider = std::shared_ptr<const quorbi::WorkspaceIconProvider>(&icons, [](const auto*) {});
        made.resolver = std::make_shared<const quorbi::workspace::AppResolver>();
        return made;
    }
    // A catalogue model on the test's store, with the container's catalogue repositories.
    std::unique_ptr<quorbi::ConfigViewModel> makeCatalogue()
    {
        return std::make_unique<quorbi::ConfigViewModel>(context(), navigation, desktop(), iconCache,
                                                         savedFileRepository.get(),
                                                         savedTerminalCommandRepository.get());
    }

    // Runs the flows the model queued for the next event-loop turn.
    static void runQueued() { QCoreApplication::processEvents(); }

    // The stored settings record as the file holds it now.
    std::shared_ptr<quorbi::AppSettings> storedSettings() { return settingsRepository->getSettings(); }

    quorbi::DataSeeder seeder{iconCache};
    quorbi::FakeAppLauncher launcher;
    quorbi::RecordingWindowManager windows;
    quorbi::FakeLaunchAtLogin login;
    quorbi::FakeUpdateManager updates;
    quorbi::ManualScheduler scheduler;
    quorbi::SettingsNavigationContext navigation;
    QStringList events;

private:
    QObject m_observer;
    std::shared_ptr<quorbi::SettingsViewModel> m_model;
};
