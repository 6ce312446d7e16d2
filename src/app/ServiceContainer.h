#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quorbi::store {
class ModelContainer;
}

namespace quorbi::workspace {
class AppResolver;
}

namespace quorbi::triggers {
class ActiveTrackpadManager;
class HotkeyManager;
class HotkeyManaging;
class ModifierDoubleTapManager;
class ModifierDoubleTapManaging;
class MouseClickManager;
class MouseShortcutManaging;
class PermissionState;
class TrackpadGestureManager;
class TrackpadGestureManaging;
} // namespace quorbi::triggers

namespace quorbi {

class ActivationPolicy;
class AppLaunchService;
class AppLaunchServiceProtocol;
class BadgeDetectionService;
class BadgeMonitoring;
class DataSeeder;
class DefaultConfigurationService;
class DesktopIconProvider;
class DiagnosticsLogService;
class FaviconServiceProtocol;
class LaunchAtLoginManaging;
class MenuRepository;
class PlatformServices;
class RCConfigSyncManaging;
class RingRepository;
class SavedFileRepository;
class SavedTerminalCommandRepository;
class SavedWebsiteRepository;
class SettingsNavigationContext;
class SettingsRepository;
class SettingsViewModel;
class ShortcutIntegrityService;
class ShortcutRepository;
class TerminalLaunchServiceProtocol;
class UpdateManaging;
class UpdateUserDriverDelegate;
class WebsiteLaunchServiceProtocol;
class WindowManager;
class WindowManaging;

// The one object that wires the program together: built once at start-up on the opened store,
// it builds and owns the repositories (all on the store's main context), the launch, icon,
// badge, login-item, diagnostics and configuration services, the trigger managers, the ring's
// window manager and the update objects, and, on first use, the data seeder. Members are held
// through their interfaces where the program has one. Everything it builds lives until it goes;
// it goes before the store and the platform services it was given. GUI thread.
class ServiceContainer : public QObject {
    Q_OBJECT
public:
    // Building never fails. `modelContainer` and `platform` must outlive the container.
    ServiceContainer(store::ModelContainer& modelContainer, PlatformServices& platform, QObject* parent = nullptr);
    ~ServiceContainer() override;

    store::ModelContainer& modelContainer() const { return m_modelContainer; }
    PlatformServices& platform() const { return m_platform; }
    SettingsNavigationContext& settingsNavigationContext() const { return *m_settingsNavigationContext; }

    SettingsRepository& settingsRepository() const { return *m_settingsRepository; }
    ShortcutRepository& shortcutRepository() const { return *m_shortcutRepository; }
    RingRepository& ringRepository() const { return *m_ringRepository; }
    SavedWebsiteRepository& savedWebsiteRepository() const { return *m_savedWebsiteRepository; }
    SavedFileRepository& savedFileRepository() const { return *m_savedFileRepository; }
    SavedTerminalCommandRepository& savedTerminalCommandRepository() const { return *m_savedTerminalCommandRepository; }
    MenuRepository& menuRepository() const { return *m_menuRepository; }

    AppLaunchServiceProtocol& appLaunchService() const;
    WebsiteLaunchServiceProtocol& websiteLaunchService() const;
    TerminalLaunchServiceProtocol& terminalLaunchService() const;
    FaviconServiceProtocol& faviconService() const { return *m_faviconService; }
    // The desktop's entries and icons, as the catalogues read them.
    const std::shared_ptr<DesktopIconProvider>& iconProvider() const { return m_iconProvider; }
    LaunchAtLoginManaging& launchAtLoginService() const { return *m_launchAtLoginService; }
    BadgeDetectionService& badgeDetectionService() const { return *m_badgeDetectionService; }
    ShortcutIntegrityService& shortcutIntegrityService() const { return *m_shortcutIntegrityService; }
    DiagnosticsLogService& diagnosticsLogService() const { return *m_diagnosticsLogService; }
    DefaultConfigurationService& configurationService() const { return *m_configurationService; }
    // Made on the first call, the same one afterwards.
    DataSeeder& dataSeeder();
    bool hasDataSeeder() const { return m_dataSeeder != nullptr; }

    WindowManaging& windowManager() const;
    // The same object as the ring's window.
    WindowManager& ringWindow() const { return *m_windowManager; }
    triggers::HotkeyManaging& hotkeyManager() const;
    triggers::MouseShortcutManaging& mouseClickManager() const;
    triggers::ModifierDoubleTapManaging& modifierDoubleTapManager() const;
    triggers::TrackpadGestureManaging& trackpadGestureManager() const;
    RCConfigSyncManaging& rcConfigSyncManager() const { return *m_rcConfigSyncManager; }
    UpdateManaging& updateManager() const { return *m_updateManager; }
    UpdateUserDriverDelegate& updateUserDriverDelegate() const { return *m_updateUserDriverDelegate; }
    BadgeMonitoring& badgeMonitorManager() const { return *m_badgeMonitorManager; }

    // A new settings model on this container's repositories and services, handing trigger
    // changes to the four callbacks (main hot key, mouse chord, modifier double tap, trackpad
    // gesture). A new one on every call.
    std::shared_ptr<SettingsViewModel>
    makeSettingsViewModel(std::function<void(const QString&)> onHotkeyChanged,
                          std::function<void(const QString&)> onMouseShortcutChanged,
                          std::function<void(const QString&)> onModifierDoubleTapChanged,
                          std::function<void(const QString&)> onTrackpadGestureChanged);

    // The program's one permission state and touchpad hand-over, shared by every manager.
    const std::shared_ptr<triggers::PermissionState>& permissionState() const { return m_permissionState; }
    ActivationPolicy& activationPolicy() const { return *m_activationPolicy; }

private:
    // Declared in building order, so they go in the reverse one.
    store::ModelContainer& m_modelContainer;
    PlatformServices& m_platform;
    std::unique_ptr<ActivationPolicy> m_activationPolicy;
    std::shared_ptr<triggers::PermissionState> m_permissionState;
    std::shared_ptr<triggers::ActiveTrackpadManager> m_activeTrackpadManager;
    std::unique_ptr<SettingsNavigationContext> m_settingsNavigationContext;
    std::unique_ptr<SettingsRepository> m_settingsRepository;
    std::unique_ptr<ShortcutRepository> m_shortcutRepository;
    std::unique_ptr<RingRepository> m_ringRepository;
    std::unique_ptr<SavedWebsiteRepository> m_savedWebsiteRepository;
    std::unique_ptr<SavedFileRepository> m_savedFileRepository;
    std::unique_ptr<SavedTerminalCommandRepository> m_savedTerminalCommandRepository;
    std::unique_ptr<MenuRepository> m_menuRepository;
    std::shared_ptr<workspace::AppResolver> m_appResolver;
    std::shared_ptr<DesktopIconProvider> m_iconProvider;
    std::unique_ptr<WebsiteLaunchServiceProtocol> m_websiteLaunchService;
    std::unique_ptr<TerminalLaunchServiceProtocol> m_terminalLaunchService;
    std::unique_ptr<FaviconServiceProtocol> m_faviconService;
    std::unique_ptr<AppLaunchService> m_appLaunchService;
    std::unique_ptr<LaunchAtLoginManaging> m_launchAtLoginService;
    std::unique_ptr<BadgeDetectionService> m_badgeDetectionService;
    std::unique_ptr<ShortcutIntegrityService> m_shortcutIntegrityService;
    std::unique_ptr<DiagnosticsLogService> m_diagnosticsLogService;
    std::unique_ptr<DefaultConfigurationService> m_configurationService;
    std::unique_ptr<triggers::HotkeyManager> m_hotkeyManager;
    std::unique_ptr<BadgeMonitoring> m_badgeMonitorManager;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<triggers::MouseClickManager> m_mouseClickManager;
    std::unique_ptr<triggers::ModifierDoubleTapManager> m_modifierDoubleTapManager;
    std::unique_ptr<triggers::TrackpadGestureManager> m_trackpadGestureManager;
    std::unique_ptr<RCConfigSyncManaging> m_rcConfigSyncManager;
    std::unique_ptr<UpdateUserDriverDelegate> m_updateUserDriverDelegate;
    std::unique_ptr<UpdateManaging> m_updateManager;
    std::unique_ptr<DataSeeder> m_dataSeeder;
};

} // namespace quorbi
