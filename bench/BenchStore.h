#pragma once

#include "model/MenuRepository.h"
#include "model/RingRepository.h"
#include "model/SavedFileRepository.h"
#include "model/SavedTerminalCommandRepository.h"
#include "model/SavedWebsiteRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/store/ModelContainer.h"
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

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorbi::bench {

// A store file with the program's repositories, the configuration service over them and the
// fakes the settings models are made with, as the settings benchmarks measure them.
class BenchStore {
public:
    explicit BenchStore(const QString& path, const base::WallClock& clock = base::SystemWallClock::shared(),
                        QString homeDirectory = QDir::homePath());

    store::ModelContext& context() { return container->mainContext(); }

    // A new settings model over this store; each call makes another, as the window does on opening.
    std::shared_ptr<SettingsViewModel> newSettingsModel();

    // The catalogue's desktop: the entries of applicationFolders, the "hicolor" theme and the fake icons.
    ConfigViewModel::Desktop desktop(const QStringList& applicationFolders);

    // 5 menus with ringsPerMenu rings each and 1,000 shortcuts spread over them (200 a menu);
    // the first hotkeys.size() shortcuts, all in the first menu, carry those keys.
    void fillFiveMenus(int ringsPerMenu, const QStringList& hotkeys = {});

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
};

// Writes count application entries ("Application <letter> <n>") into folder.
void writeApplications(const QString& folder, int count);

// Starts the catalogue's application discovery and waits until it has finished.
void discoverApps(ConfigViewModel& catalogue);

} // namespace quorbi::bench
