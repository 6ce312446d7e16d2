#include "app/QuorbiApp.h"

#include "app/AppCoordinator.h"
#include "app/PlatformServices.h"
#include "app/ResidentMemory.h"
#include "app/ServiceContainer.h"
#include "app/SettingsWindowHost.h"
#include "app/StartupDataSteps.h"
#include "app/TrayIconArt.h"
#include "app/TrayMenu.h"
#include "components/AnimationEngine.h"
#include "model/AppSettings.h"
#include "model/MenuRepository.h"
#include "model/ProgramNotifications.h"
#include "model/RingRepository.h"
#include "model/SavedFileRepository.h"
#include "model/SavedTerminalCommandRepository.h"
#include "model/SavedWebsiteRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/desktop/Tray.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ModelContainer.h"
#include "radial/WindowManager.h"
#include "services/ActivationPolicy.h"
#include "services/DefaultConfigurationService.h"
#include "services/DesktopIconProvider.h"
#include "services/DiagnosticsLogService.h"
#include "services/FaviconServiceProtocol.h"
#include "services/IconCache.h"
#include "services/ReleaseNotesService.h"
#include "services/ShortcutIntegrityService.h"
#include "services/UpdateManaging.h"
#include "settings/window/SettingsView.h"
#include "shared/WindowManaging.h"
#include "triggers/HotkeyManaging.h"
#include "triggers/ModifierDoubleTapManaging.h"
#include "triggers/MouseShortcutManaging.h"
#include "triggers/TrackpadGestureManaging.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsViewModel.h"

namespace quorbi {

QuorbiApp::QuorbiApp(std::unique_ptr<store::ModelContainer> modelContainer, std::unique_ptr<PlatformServices> platform,
                     QObject* parent)
    : QObject(parent)
    , m_modelContainer(std::move(modelContainer))
    , m_platform(std::move(platform))
{
}

QuorbiApp::~QuorbiApp()
{
    m_appDelegate.setWindowManager(nullptr);
    m_tray.reset();
    m_trayMenu.reset();
    if (m_serviceContainer)
        m_serviceContainer->ringWindow().setSettingsWindowOpening(nullptr);
    m_settingsWindowHost.reset();
    // Stops a release-notes read still under way and waits for its thread.
    m_releaseNotes.reset();
    m_settingsAnimations.reset();
    m_appCoordinator.reset();
    m_serviceContainer.reset();
    m_platform.reset();
    m_modelContainer.reset();
}

void QuorbiApp::start()
{
    m_serviceContainer = std::make_unique<ServiceContainer>(*m_modelContainer, *m_platform);
    ServiceContainer& container = *m_serviceContainer;

    // The tray item before the rest: a tray host shows it while the rest is built, and it needs
    // nothing of the rest but the stored setting until its menu is set below.
    m_tray = std::make_unique<desktop::Tray>(TrayIconArt::icon(), QStringLiteral("Quorbi"));
    showTrayAsSet();

    m_appCoordinator = std::make_unique<AppCoordinator>(container);
    m_appCoordinator->setupManagers();
    m_appCoordinator->registerAllTriggers();

    // The two taps wait for working global input; the touchpads do not need it.
    container.mouseClickManager().setupEventTap();
    container.modifierDoubleTapManager().setupEventTap();
    container.trackpadGestureManager().startListening();

    runStartupDataSteps();

    // Set once from the setting alone; later changes also count the settings window.
    container.activationPolicy().setPolicy(container.settingsRepository().getSettings()->showDockIcon()
                                               ? ActivationPolicy::Policy::regular
                                               : ActivationPolicy::Policy::accessory);
    m_appDelegate.setWindowManager(&container.windowManager());
    // The heap was grown and mapped in for the start, and kept from being handed back piecemeal
    // meanwhile; the ring's first hide trims it whole, and from then on it shrinks as usual.
    connect(&container.ringWindow(), &WindowManager::isMenuVisibleChanged, this, [](bool visible) {
        if (!visible)
            ResidentMemory::endStart();
    });

    m_settingsAnimations = std::make_unique<AnimationEngine>(*m_platform->clock());
    m_settingsWindowHost = std::make_unique<SettingsWindowHost>(container.windowManager());
    m_settingsWindowHost->setContentMaker([this](QWidget* window) { return makeSettingsView(window); });
    m_settingsWindowHost->setDesktopPlacing(&m_platform->desktopPlacing());
    container.ringWindow().setSettingsWindowOpening(m_settingsWindowHost.get());

    AppCoordinator& coordinator = *m_appCoordinator;
    TrayMenu::Callbacks callbacks;
    callbacks.onRegisterHotkey = [&coordinator](const QString& text) { coordinator.updateHotkey(text); };
    callbacks.onRegisterMouseShortcut = [&coordinator](const QString& text) { coordinator.updateMouseShortcut(text); };
    callbacks.onRegisterModifierDoubleTap = [&coordinator](const QString& text) {
        coordinator.updateModifierDoubleTap(text);
    };
    callbacks.onRegisterTrackpadGesture = [&coordinator](const QString& text) {
        coordinator.updateTrackpadGesture(text);
    };
    callbacks.onRegisterMenuHotkeys = [&coordinator, &container] {
        container.hotkeyManager().unregisterAllMenuHotkeys();
        coordinator.registerMenuHotkeys();
    };
    callbacks.openSettings = [this] { m_settingsWindowHost->showSettings(); };
    callbacks.showNotice = m_platform->notices();
    m_trayMenu = std::make_unique<TrayMenu>(
        TrayMenu::Services{container.windowManager(), container.settingsRepository(), container.configurationService(),
                           container.updateManager(), m_platform->fileDialogs()},
        std::move(callbacks));

    m_tray->setMenu(m_trayMenu->menu());
    // Every saved change to the settings (the switch, a reset, an import) is announced.
    notify::NotificationCenter::shared().observe(ProgramNotifications::settingsChanged, this,
                                                 [this] { showTrayAsSet(); });
}

void QuorbiApp::showTrayAsSet()
{
    if (!m_tray || !m_serviceContainer)
        return;
    // Hidden, the program is still reached by starting it again: the running one shows the ring.
    if (m_serviceContainer->settingsRepository().getSettings()->showMenuBarIcon())
        m_tray->show();
    else
        m_tray->hide();
}

QWidget* QuorbiApp::makeSettingsView(QWidget* window)
{
    ServiceContainer& container = *m_serviceContainer;
    AppCoordinator& coordinator = *m_appCoordinator;
    PlatformServices& platform = *m_platform;

    SettingsView::Services services{
        [&container, &coordinator] {
            auto model = container.makeSettingsViewModel(
                [&coordinator](const QString& text) { coordinator.updateHotkey(text); },
                [&coordinator](const QString& text) { coordinator.updateMouseShortcut(text); },
                [&coordinator](const QString& text) { coordinator.updateModifierDoubleTap(text); },
                [&coordinator](const QString& text) { coordinator.updateTrackpadGesture(text); });
            // A reset or an import replaced the menus and triggers wholesale: every registration
            // goes and comes back from the store, so the keys of deleted menus go with them. The
            // coordinator answers even when the window closed while the import ran.
            QObject::connect(model.get(), &SettingsViewModel::configurationReplaced, &coordinator, [&coordinator] {
                coordinator.unregisterAllTriggers();
                coordinator.registerAllTriggers();
            });
            return model;
        },
        container.settingsNavigationContext(),
        [&container](SettingsViewModel& settings) {
            return std::make_unique<ConfigViewModel>(settings.modelContext(), container.settingsNavigationContext(),
                                                     ConfigViewModel::Desktop::of(container.iconProvider()),
                                                     IconCache::shared(), &container.savedFileRepository(),
                                                     &container.savedTerminalCommandRepository());
        },
        &container.menuRepository(),
        [&coordinator](const QString& text) { coordinator.updateMenuCycleHotkey(text); },
        [&coordinator](std::int64_t index, const std::optional<QString>& text) {
            coordinator.updateMenuHotkey(index, text);
        },
        {},
    };
    SettingsPageContext& page = services.page;
    page.savedWebsiteRepository = &container.savedWebsiteRepository();
    page.savedFileRepository = &container.savedFileRepository();
    page.savedTerminalCommandRepository = &container.savedTerminalCommandRepository();
    page.diagnosticsLogService = &container.diagnosticsLogService();
    page.updateManager = &container.updateManager();
    page.faviconService = &container.faviconService();
    page.iconCache = &IconCache::shared();
    page.alerts = &platform.alerts();
    page.fileDialogs = &platform.fileDialogs();
    page.scheduler = &platform.scheduler();
    page.animations = m_settingsAnimations.get();
    page.clock = platform.clock().get();
    if (!m_releaseNotes)
        m_releaseNotes = std::make_unique<ReleaseNotesService>(ReleaseNotesService::resolveDatabaseURL());
    page.releaseNotes = m_releaseNotes.get();
    page.rawInput = &platform.rawInput();
    // A recorder takes the keys for itself meanwhile.
    page.onHotkeyRecordingStarted = [&coordinator] { coordinator.unregisterAllTriggers(); };
    page.onHotkeyRecordingEnded = [&coordinator] { coordinator.registerAllTriggers(); };
    return new SettingsView(std::move(services), window);
}

void QuorbiApp::runStartupDataSteps()
{
    ServiceContainer& container = *m_serviceContainer;
    StartupDataSteps::run(container.dataSeeder(), m_modelContainer->mainContext(), container.settingsRepository(),
                          container.ringRepository(), &container.menuRepository(), container.savedFileRepository(),
                          container.shortcutRepository(), container.shortcutIntegrityService());
    // Seeding a new home looked up its icons through the icon themes' indexes, their caches and,
    // where a theme has none, whole listings of its folders; the launcher at rest needs none.
    container.iconProvider()->icons().theme().forgetThemeFiles();
}

void QuorbiApp::finishLaunching()
{
    AppCoordinator& coordinator = *m_appCoordinator;
    if (!coordinator.isInitialized()) {
        coordinator.setupManagers();
        coordinator.setupWindowContent();
        coordinator.registerAllTriggers();
        coordinator.syncLaunchAtLogin();
        coordinator.setInitialized(true);
    }
    m_appDelegate.applicationDidFinishLaunching();
}

void QuorbiApp::reopen()
{
    m_appDelegate.applicationShouldHandleReopen(false);
}

} // namespace quorbi
