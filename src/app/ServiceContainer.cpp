/*
 * Builds the program's services in one pass, handing each one the platform services, the store's
 * main context or the members made before it. Small shared state comes first, then the
 * repositories, the launch, icon and badge services, the ring's window manager among the trigger
 * managers, and the update objects last. The links are mostly bare references and pointers into
 * this container, so a new member has to be built here, and declared in the header, after the ones
 * it uses. The data seeder alone waits for its first request, which making a settings view model
 * also triggers.
 */
#include "app/ServiceContainer.h"

#include "app/PlatformServices.h"
#include "base/WallClock.h"
#include "model/MenuRepository.h"
#include "model/RingRepository.h"
#include "model/SavedFileRepository.h"
#include "model/SavedTerminalCommandRepository.h"
#include "model/SavedWebsiteRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/store/ModelContainer.h"
#include "platform/workspace/AppResolver.h"
#include "platform/workspace/Launcher.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XSettings.h"
#include "radial/RingWindowPlatform.h"
#include "radial/WindowManager.h"
#include "services/ActivationPolicy.h"
#include "services/AppLaunchService.h"
#include "services/BadgeDetectionService.h"
#include "services/BadgeMonitorManager.h"
#include "services/DataSeeder.h"
#include "services/DefaultConfigurationService.h"
#include "services/DesktopIconProvider.h"
#include "services/DiagnosticsLogService.h"
#include "services/FaviconService.h"
#include "services/IconCache.h"
#include "services/LaunchAtLoginService.h"
#include "services/RCConfigSyncManager.h"
#include "services/ShortcutIntegrityService.h"
#include "services/TerminalLaunchService.h"
#include "services/UpdateManager.h"
#include "services/UpdateUserDriverDelegate.h"
#include "services/WebsiteLaunchService.h"
#include "shared/AppLogger.h"
#include "shared/BundleInfo.h"
#include "triggers/ActiveTrackpadManager.h"
#include "triggers/HotkeyManager.h"
#include "triggers/ModifierDoubleTapManager.h"
#include "triggers/MouseClickManager.h"
#include "triggers/PermissionState.h"
#include "triggers/TrackpadGestureManager.h"
#include "viewmodels/SettingsNavigationContext.h"
#include "viewmodels/SettingsViewModel.h"

namespace quorbi {

namespace {

// The icon theme the session's settings service publishes; empty without one.
QString publishedIconThemeName(x11::XConnection* connection)
{
    if (!connection)
        return {};
    const auto name =
        x11::XSettings::readString(connection->connection(), connection->screenNumber(), x11::XSettings::iconThemeName);
    // Waiting for the replies may have read events off the socket.
    connection->scheduleDrain();
    // A missing setting and a missing connection come out alike, as an empty name, so the caller
    // has one case to handle.
    return name.value_or(QString());
}

} // namespace

ServiceContainer::ServiceContainer(store::ModelContainer& modelContainer, PlatformServices& platform, QObject* parent)
    : QObject(parent)
    , m_modelContainer(modelContainer)
    , m_platform(platform)
{
    // The configuration service and each settings view model are given this same context, so they
    // work on the same data as the repositories.
    store::ModelContext& context = modelContainer.mainContext();

    m_activationPolicy = std::make_unique<ActivationPolicy>();
    // Held by shared pointer because the mouse click and double tap managers below are given it
    // too.
    m_permissionState = std::make_shared<triggers::PermissionState>(platform.permissionEnvironment());
    m_activeTrackpadManager = std::make_shared<triggers::ActiveTrackpadManager>();
    m_settingsNavigationContext = std::make_unique<SettingsNavigationContext>();

    m_settingsRepository = std::make_unique<SettingsRepository>(context);
    // Has to exist before the website and file repositories, which take a reference to it; the
    // settings repository likewise comes before the ring repository.
    m_shortcutRepository = std::make_unique<ShortcutRepository>(context, IconCache::shared());
    m_ringRepository = std::make_unique<RingRepository>(context, m_settingsRepository.get());
    m_savedWebsiteRepository = std::make_unique<SavedWebsiteRepository>(context, *m_shortcutRepository);
    m_savedFileRepository = std::make_unique<SavedFileRepository>(context, *m_shortcutRepository);
    m_savedTerminalCommandRepository = std::make_unique<SavedTerminalCommandRepository>(context);
    m_menuRepository = std::make_unique<MenuRepository>(context);

    // One resolver serves the website, terminal and app launch services.
    m_appResolver = std::make_shared<workspace::AppResolver>();
    // The theme name is read once, here; nothing in this constructor follows a later change of
    // theme.
    m_iconProvider = DesktopIconProvider::makeDefault(publishedIconThemeName(platform.xConnection()));
    // The shortcut repository was given this same cache before the desktop icons were installed in
    // it, so lookups that need them have to wait until this line has run.
    installDesktopIcons(IconCache::shared(), m_iconProvider);
    m_websiteLaunchService = std::make_unique<WebsiteLaunchService>(m_appResolver);
    m_terminalLaunchService = std::make_unique<TerminalLaunchService>(m_appResolver);
    m_faviconService = std::make_unique<FaviconService>();
    // Takes the website and terminal services by reference, so both are built first; being
    // declared after them, it is also destroyed before them.
    m_appLaunchService =
        std::make_unique<AppLaunchService>(*m_websiteLaunchService, *m_terminalLaunchService, m_appResolver);

    m_launchAtLoginService = std::make_unique<LaunchAtLoginService>(platform.autostart());
    m_badgeDetectionService =
        std::make_unique<BadgeDetectionService>(AppLogger::badge(), platform.launcherEntryBadges());
    // Called before the badge monitor manager below is built on this service.
    m_badgeDetectionService->loadPrivateAPI();
    m_shortcutIntegrityService = std::make_unique<ShortcutIntegrityService>(AppLogger::database());
    m_diagnosticsLogService = std::make_unique<DiagnosticsLogService>(platform.diagnosticsOptions());
    // The icon provider is dereferenced here, so makeDefault() must have returned one.
    m_configurationService =
        std::make_unique<DefaultConfigurationService>(context, *m_iconProvider, IconCache::shared());

    // Made ahead of the other trigger managers because the window manager is handed a pointer to
    // it.
    m_hotkeyManager = std::make_unique<triggers::HotkeyManager>(platform.keyGrabber());
    m_badgeMonitorManager = std::make_unique<BadgeMonitorManager>(*m_badgeDetectionService, AppLogger::badge());

    // These are bare pointers that own nothing. The members they point to are declared before
    // m_windowManager, so they are still there while it is being destroyed; a service added here
    // has to keep to that order.
    WindowManager::Services windowServices;
    windowServices.settingsRepository = m_settingsRepository.get();
    windowServices.shortcutRepository = m_shortcutRepository.get();
    windowServices.ringRepository = m_ringRepository.get();
    windowServices.appLaunchService = m_appLaunchService.get();
    windowServices.menuRepository = m_menuRepository.get();
    windowServices.settingsNavigationContext = m_settingsNavigationContext.get();
    windowServices.hotkeyManager = m_hotkeyManager.get();
    windowServices.badgeMonitor = m_badgeMonitorManager.get();
    // Belongs to the platform services, not to this container, and relies on them outliving it.
    windowServices.runningApps = platform.runningApps();
    RingWindowPlatform windowPlatform;
    windowPlatform.connection = platform.xConnection();
    windowPlatform.rawInput = &platform.rawInput();
    windowPlatform.scheduler = &platform.scheduler();
    // A bare pointer does not keep the clock alive; the platform services have to hold on to it
    // for as long as the window manager runs.
    windowPlatform.clock = platform.clock().get();
    m_windowManager = std::make_unique<WindowManager>(windowServices, windowPlatform);

    m_mouseClickManager = std::make_unique<triggers::MouseClickManager>(platform.rawInput(), m_permissionState);
    m_modifierDoubleTapManager =
        std::make_unique<triggers::ModifierDoubleTapManager>(platform.rawInput(), *platform.clock(), m_permissionState);
    // The click that completes a mouse chord inside one of our windows opens or closes the ring
    // and must not also act on what lies under the pointer.
    m_windowManager->setChordClickPattern(
        [manager = m_mouseClickManager.get()] { return manager->registeredPattern(); });
    m_trackpadGestureManager = std::make_unique<triggers::TrackpadGestureManager>(
        platform.clock(), platform.touchpadLoader(), m_activeTrackpadManager);

    // Works on the configuration service and the settings repository built above, and takes the
    // platform's scheduler as the window and update managers do.
    m_rcConfigSyncManager =
        std::make_unique<RCConfigSyncManager>(*m_configurationService, *m_settingsRepository, platform.scheduler());

    m_updateUserDriverDelegate = std::make_unique<UpdateUserDriverDelegate>(*m_activationPolicy, platform.sessionBus());
    // The repository goes with this container, and the delegate before it.
    m_updateUserDriverDelegate->shouldShowDockIcon = [settings = m_settingsRepository.get()] {
        // The setting is read each time the delegate asks, so a change the user makes counts from
        // the next question on without any rewiring.
        return settings->getSettings()->showDockIcon();
    };
    update::Updater::Options updates;
    // Strict mode turns a malformed address into an invalid QUrl, where Qt's tolerant default
    // would try to repair it. With no address at all the URL is empty, and building goes on.
    updates.feedUrl = QUrl(BundleInfo::updateFeedURL().value_or(QString()), QUrl::StrictMode);
    // A bundle without a version passes an empty string on rather than stopping the start.
    updates.currentVersion = BundleInfo::shortVersion().value_or(QString());
    // A verified download goes to the desktop's handler for its type; we never run it.
    auto openDownload = [](const QString& path) {
        return workspace::Launcher().openUri(QUrl::fromLocalFile(path).toString());
    };
    // The options and the callback are moved in and must not be used after this. The delegate is
    // passed by reference, which is why it is built first and declared first.
    m_updateManager =
        std::make_unique<UpdateManager>(*m_updateUserDriverDelegate, std::move(updates), platform.scheduler(),
                                        base::SystemWallClock::shared(), std::move(openDownload));
}

// Defined here because the header only declares the member classes, and a unique_ptr needs the
// complete class to delete its object.
ServiceContainer::~ServiceContainer() = default;

// Kept out of the header because converting an AppLaunchService to its interface needs the
// complete class. The same holds for the window manager and trigger manager getters below.
AppLaunchServiceProtocol& ServiceContainer::appLaunchService() const
{
    return *m_appLaunchService;
}

WebsiteLaunchServiceProtocol& ServiceContainer::websiteLaunchService() const
{
    return *m_websiteLaunchService;
}

TerminalLaunchServiceProtocol& ServiceContainer::terminalLaunchService() const
{
    return *m_terminalLaunchService;
}

DataSeeder& ServiceContainer::dataSeeder()
{
    // There is no lock round this check, so calls must stay on the GUI thread. Once made, the
    // seeder is kept until the container goes, and references to it hold that long.
    if (!m_dataSeeder)
        m_dataSeeder = std::make_unique<DataSeeder>(IconCache::shared());
    return *m_dataSeeder;
}

std::shared_ptr<SettingsViewModel>
ServiceContainer::makeSettingsViewModel(std::function<void(const QString&)> onHotkeyChanged,
                                        std::function<void(const QString&)> onMouseShortcutChanged,
                                        std::function<void(const QString&)> onModifierDoubleTapChanged,
                                        std::function<void(const QString&)> onTrackpadGestureChanged)
{
    // Makes the seeder if there is none yet, so hasDataSeeder() is true after the first settings
    // model.
    DataSeeder& seeder = dataSeeder();
    auto model = SettingsViewModel::create({*m_settingsRepository, *m_shortcutRepository, *m_ringRepository, seeder,
                                            *m_appLaunchService, *m_configurationService, *m_windowManager,
                                            *m_launchAtLoginService, *m_updateManager, m_modelContainer.mainContext(),
                                            m_platform.scheduler(), IconCache::shared()});
    // The callbacks are set once create() has returned, so a trigger change made while the model
    // is being built does not reach them.
    model->onHotkeyChanged = std::move(onHotkeyChanged);
    model->onMouseShortcutChanged = std::move(onMouseShortcutChanged);
    model->onModifierDoubleTapChanged = std::move(onModifierDoubleTapChanged);
    model->onTrackpadGestureChanged = std::move(onTrackpadGestureChanged);
    // The caller shares ownership of a model that works on this container's members, so it has to
    // let go of the model before the container is destroyed.
    return model;
}

WindowManaging& ServiceContainer::windowManager() const
{
    return *m_windowManager;
}

triggers::HotkeyManaging& ServiceContainer::hotkeyManager() const
{
    return *m_hotkeyManager;
}

triggers::MouseShortcutManaging& ServiceContainer::mouseClickManager() const
{
    return *m_mouseClickManager;
}

triggers::ModifierDoubleTapManaging& ServiceContainer::modifierDoubleTapManager() const
{
    return *m_modifierDoubleTapManager;
}

triggers::TrackpadGestureManaging& ServiceContainer::trackpadGestureManager() const
{
    return *m_trackpadGestureManager;
}

} // namespace quorbi
