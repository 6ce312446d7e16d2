#pragma once

#include "shared/MenuShowSource.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QKeyEvent;

namespace quorbi::base {
class Scheduler;
}

namespace quorbi::triggers {
class HotkeyManaging;
class ModifierDoubleTapManaging;
class MouseShortcutManaging;
class PermissionState;
class PermissionsCoordinator;
class TrackpadGestureManaging;
} // namespace quorbi::triggers

namespace quorbi {

class ActivationPolicy;
class AppSettings;
class ContextKeyMonitor;
class LaunchAtLoginManaging;
class MenuRepositoryProtocol;
class RadialMenuViewModel;
class ServiceContainer;
class SettingsRepositoryProtocol;
class ShortcutRepositoryProtocol;
class UpdateManaging;
class UpdateUserDriverDelegate;
class WindowManager;
class WindowManaging;

// Connects the global triggers to the ring: listening to the four trigger managers, it turns
// each trigger into showing or hiding the ring, activating a menu, switching the running-apps
// filter, cycling menus or launching a slot. It registers the triggers from the settings, keeps
// the keys that act only while the ring is shown (filter, menu cycle, launch keys) in place as
// global hot keys, or, while the settings window is open, serves them from the keys typed into
// the program, and keeps the activation policy and the login item in line with the settings.
// One for the life of the program; GUI thread.
class AppCoordinator : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint32_t firstItemHotkeyID = 200;
    static constexpr std::uint32_t firstMenuHotkeyID = 100;
    static constexpr std::uint32_t lastMenuHotkeyID = 199;

    // What the coordinator works with. Every reference must outlive it.
    struct Services {
        SettingsRepositoryProtocol& settingsRepository;
        MenuRepositoryProtocol& menuRepository;
        ShortcutRepositoryProtocol& shortcutRepository;
        WindowManaging& windowManager;
        // The same window manager as the ring's window, or null where there is none (the ring's
        // model and content, and the settings window's flag changes, are then out of reach).
        WindowManager* ringWindow;
        triggers::HotkeyManaging& hotkeyManager;
        triggers::MouseShortcutManaging& mouseClickManager;
        triggers::ModifierDoubleTapManaging& modifierDoubleTapManager;
        triggers::TrackpadGestureManaging& trackpadGestureManager;
        LaunchAtLoginManaging& launchAtLoginService;
        UpdateManaging& updateManager;
        UpdateUserDriverDelegate* updateUserDriverDelegate;
        ActivationPolicy& activationPolicy;
        std::shared_ptr<triggers::PermissionState> permissions;
        base::Scheduler& scheduler;
        // Asks the program to end (the user chose to quit in the permission alert); empty:
        // QCoreApplication::quit on the next turn.
        std::function<void()> terminate;
    };

    explicit AppCoordinator(ServiceContainer& container, QObject* parent = nullptr);
    explicit AppCoordinator(Services services, QObject* parent = nullptr);
    ~AppCoordinator() override;

    bool isInitialized() const { return m_isInitialized; }
    void setInitialized(bool initialized) { m_isInitialized = initialized; }

    // Once: starts listening to the trigger managers and the ring's window, and following the
    // settings, the active menu and the settings window.
    void setupManagers();
    void setupWindowContent();
    // Registers every trigger from the settings, each replacing the earlier one of its kind.
    void registerAllTriggers();
    void syncLaunchAtLogin();
    void updateHotkey(const QString& text);
    void updateMouseShortcut(const QString& text);
    void updateModifierDoubleTap(const QString& text);
    void updateTrackpadGesture(const QString& text);
    void updateMenuCycleHotkey(const QString& text);
    void updateMenuHotkey(std::int64_t menuIndex, const std::optional<QString>& text);
    // The menus' own hot keys (index 1 and up) from the store.
    void registerMenuHotkeys();
    // Everything a key-chord recording could collide with; the trackpad gesture and the launch
    // keys stay.
    void unregisterAllTriggers();
    // True to go on; false only when the user chose to quit in the permission alert.
    bool handlePermissionFailure();
    void updateActivationPolicy();

    // The keys that act only while the ring is shown (filter, menu cycle, launch keys): in place
    // as the ring's window shows, gone as it hides.
    void registerInMenuHotkeys();
    void unregisterInMenuHotkeys();
    // Registers the launch keys of the shown slots again while the ring is shown.
    void refreshItemHotkeys();

    // The launch keys of the shown slots as global hot keys, replacing the earlier ones.
    void registerItemHotkeys(const AppSettings& settings);
    void installContextKeyMonitor();
    void removeContextKeyMonitor();
    bool hasContextKeyMonitor() const { return m_contextKeyMonitor != nullptr; }
    // The monitor's decision for one key press: true when the key was a context key and is
    // swallowed.
    bool handleContextKey(const QKeyEvent& event);

    // The settings window opened or closed (the window manager's flag already holds the new
    // value). Followed on its own when the ring window is there; callable for other windows.
    void settingsWindowOpenChanged();

    const std::map<std::uint32_t, QUuid>& itemHotkeyMap() const { return m_itemHotkeyMap; }
    triggers::PermissionsCoordinator& permissionsCoordinator() const { return *m_permissionsCoordinator; }

    // What each trigger manager announces.
    void hotkeyPressed(std::uint32_t identifier);
    void mouseShortcutTriggered();
    void modifierDoubleTapDetected();
    void trackpadGestureDetected();

private:
    RadialMenuViewModel* ringModel() const;
    void showMenu(MenuShowSource source, std::uint32_t eventTime);
    void toggleMenu(MenuShowSource source, std::uint32_t eventTime);
    void activateMenu(std::int64_t menuIndex);
    void launchItem(std::uint32_t identifier);
    // After another menu became the active one.
    void refreshItemHotkeysForNewMenu();
    // Filter, menu-cycle and launch keys as global hot keys.
    void registerContextHotkeys();
    void startInputListeners();
    void requestTermination();

    Services m_services;
    std::unique_ptr<triggers::PermissionsCoordinator> m_permissionsCoordinator;
    bool m_isInitialized = false;
    bool m_hasSetupManagers = false;
    std::map<std::uint32_t, QUuid> m_itemHotkeyMap;
    std::unique_ptr<ContextKeyMonitor> m_contextKeyMonitor;
    // Captured when the monitor is installed.
    QString m_monitorFilterText;
    std::optional<QString> m_monitorMenuCycleText;
};

} // namespace quorbi
