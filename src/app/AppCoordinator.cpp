/*
 * Connects the triggers (hot keys, mouse shortcut, modifier double-tap, touchpad gesture) to the
 * ring and registers them from the settings. Most triggers end in toggleMenu, which hides a
 * visible ring or shows a hidden one. The ring's menuShowing and menuHiding signals then register
 * and release the context keys: filter, menu cycle and one per visible shortcut. With the settings
 * window closed these go to the hot key manager; with it open a ContextKeyMonitor matches key
 * events instead. m_itemHotkeyMap leads from a pressed identifier to its shortcut and is rebuilt
 * with the registrations. setupManagers makes the connections, so triggers have no effect before
 * it has run.
 */
#include "app/AppCoordinator.h"

#include "app/ContextKeyMonitor.h"
#include "app/PlatformServices.h"
#include "app/ServiceContainer.h"
#include "base/Scheduler.h"
#include "model/AppSettings.h"
#include "model/MenuRepository.h"
#include "model/ProgramNotifications.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/notify/NotificationCenter.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/WindowManager.h"
#include "services/ActivationPolicy.h"
#include "services/LaunchAtLoginManaging.h"
#include "services/UpdateManaging.h"
#include "services/UpdateUserDriverDelegate.h"
#include "shared/AppLogger.h"
#include "shared/WindowManaging.h"
#include "triggers/HotkeyManaging.h"
#include "triggers/KeyEventTranslation.h"
#include "triggers/ModifierDoubleTapManaging.h"
#include "triggers/MouseShortcutManaging.h"
#include "triggers/PermissionState.h"
#include "triggers/PermissionsCoordinator.h"
#include "triggers/TrackpadGestureManaging.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <tuple>

namespace quorbi {

namespace {

const QString defaultFilterHotkey = QStringLiteral("Space");

// Space stands in only for a missing setting; value_or keeps a stored empty string as it is.
QString filterText(const AppSettings& settings)
{
    return settings.runningAppsFilterHotkey().value_or(defaultFilterHotkey);
}

// The menu-cycle key when one is set.
std::optional<QString> menuCycleText(const AppSettings& settings)
{
    const auto text = settings.menuCycleHotkey();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// A missing value and an empty string both count as not set. Once this returns true the text may
// be dereferenced.
bool isSet(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

// The entries follow the order of the fields in Services, so a field added there needs its entry
// at the same place here. The empty last one leaves terminate unset, and requestTermination then
// quits the application itself.
AppCoordinator::AppCoordinator(ServiceContainer& container, QObject* parent)
    : AppCoordinator(
        Services{
            container.settingsRepository(),
            container.menuRepository(),
            container.shortcutRepository(),
            container.windowManager(),
            &container.ringWindow(),
            container.hotkeyManager(),
            container.mouseClickManager(),
            container.modifierDoubleTapManager(),
            container.trackpadGestureManager(),
            container.launchAtLoginService(),
            container.updateManager(),
            &container.updateUserDriverDelegate(),
            container.activationPolicy(),
            container.permissionState(),
            container.platform().scheduler(),
            {},
        },
        parent)
{
}

// The permissions coordinator is built from m_services, since the parameter has been moved from by
// then. Members are initialised in the order the class declares them, so m_services must be
// declared first.
AppCoordinator::AppCoordinator(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_permissionsCoordinator(std::make_unique<triggers::PermissionsCoordinator>(m_services.permissions))
{
}

AppCoordinator::~AppCoordinator()
{
    // The monitor's callback captures this, so it has to go before the members it reads are
    // destroyed.
    removeContextKeyMonitor();
}

// The result is null when there is no ring window, so callers test it before use.
RadialMenuViewModel* AppCoordinator::ringModel() const
{
    return m_services.ringWindow ? m_services.ringWindow->radialMenuViewModel() : nullptr;
}

void AppCoordinator::setupManagers()
{
    // A second round of connections would deliver each trigger twice, and toggleMenu would hide
    // the ring it had just shown.
    if (m_hasSetupManagers)
        return;
    connect(&m_services.hotkeyManager, &triggers::HotkeyManaging::hotkeyPressed, this, &AppCoordinator::hotkeyPressed);
    connect(&m_services.mouseClickManager, &triggers::MouseShortcutManaging::mouseShortcutTriggered, this,
            &AppCoordinator::mouseShortcutTriggered);
    connect(&m_services.modifierDoubleTapManager, &triggers::ModifierDoubleTapManaging::modifierDoubleTapDetected, this,
            &AppCoordinator::modifierDoubleTapDetected);
    connect(&m_services.trackpadGestureManager, &triggers::TrackpadGestureManaging::trackpadGestureDetected, this,
            &AppCoordinator::trackpadGestureDetected);
    if (m_services.ringWindow) {
        connect(m_services.ringWindow, &WindowManager::menuShowing, this, &AppCoordinator::registerInMenuHotkeys);
        connect(m_services.ringWindow, &WindowManager::menuHiding, this, &AppCoordinator::unregisterInMenuHotkeys);
        connect(m_services.ringWindow, &WindowManager::launchKeysChanged, this, &AppCoordinator::refreshItemHotkeys);
        connect(m_services.ringWindow, &WindowManager::isSettingsWindowOpenChanged, this,
                [this] { settingsWindowOpenChanged(); });
    }

    notify::NotificationCenter& center = notify::NotificationCenter::shared();
    center.observe(ProgramNotifications::settingsChanged, this, [this] { updateActivationPolicy(); });
    // The refresh is put off to a later turn of the event loop, so it does not run within the
    // delivery of the notification.
    center.observe(ProgramNotifications::activeMenuChanged, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { refreshItemHotkeysForNewMenu(); }, Qt::QueuedConnection);
    });
    if (m_services.updateUserDriverDelegate) {
        connect(m_services.updateUserDriverDelegate, &UpdateUserDriverDelegate::notificationTapped, this,
                [this] { m_services.updateManager.checkForUpdates(); });
    }
    m_hasSetupManagers = true;
}

void AppCoordinator::setupWindowContent()
{
    if (!m_services.ringWindow) {
        AppLogger::window().error("WindowManager not available for content setup");
        return;
    }
    if (!m_services.ringWindow->setupContentView())
        AppLogger::app().error("Failed to initialize window content view");
}

// Only registers; startInputListeners does the listening. A registration that fails is logged and
// does not keep the ones after it from being tried.
void AppCoordinator::registerAllTriggers()
{
    const auto settings = m_services.settingsRepository.getSettings();

    const QString hotkey = settings->globalHotkey();
    if (!m_services.hotkeyManager.registerHotkeyString(hotkey))
        AppLogger::hotkey().error("Failed to register global hotkey '%s' (likely already in use by another app)",
                                  hotkey);

    const QString mouseShortcut = settings->globalMouseShortcut();
    if (!mouseShortcut.isEmpty() && !m_services.mouseClickManager.registerPattern(mouseShortcut))
        AppLogger::mouse().error("Failed to register mouse shortcut (invalid pattern): %s", mouseShortcut);

    const auto modifier = settings->modifierDoubleTapKey();
    // An unset key is unregistered and not just skipped, so that a repeated call also takes back a
    // modifier the settings no longer hold.
    if (isSet(modifier))
        m_services.modifierDoubleTapManager.registerModifier(*modifier);
    else
        m_services.modifierDoubleTapManager.unregister();

    const auto gesture = settings->trackpadGestureTrigger();
    if (isSet(gesture))
        m_services.trackpadGestureManager.registerGesture(*gesture);
    else
        m_services.trackpadGestureManager.unregisterGesture();

    registerMenuHotkeys();
}

void AppCoordinator::registerMenuHotkeys()
{
    for (const auto& menu : m_services.menuRepository.fetchMenus()) {
        const auto hotkey = menu->hotkey();
        // Menus below index 1 get no hot key here, even when one is stored for them.
        if (menu->index() < 1 || !isSet(hotkey))
            continue;
        // The index goes along because a press comes back as a bare identifier, from which
        // hotkeyPressed works out the menu again.
        if (!m_services.hotkeyManager.registerMenuHotkey(*hotkey, menu->index()))
            AppLogger::hotkey().error("Failed to register menu hotkey for '%s': %s", menu->name(), *hotkey);
    }
}

void AppCoordinator::updateHotkey(const QString& text)
{
    if (!m_services.hotkeyManager.registerHotkeyString(text))
        AppLogger::hotkey().error("Failed to update hotkey '%s' (already in use by another app)", text);
}

void AppCoordinator::updateMouseShortcut(const QString& text)
{
    if (text.isEmpty()) {
        m_services.mouseClickManager.clearPattern();
        return;
    }
    // The pattern is registered before the permission is looked at, so it is already in place if
    // handlePermissionFailure finds the permission granted and starts the listeners directly. An
    // invalid pattern ends here and prompts nobody.
    if (!m_services.mouseClickManager.registerPattern(text)) {
        AppLogger::mouse().error("Failed to update mouse shortcut (invalid pattern): %s", text);
        return;
    }
    if (m_services.permissions->checkAccessibilityPermission()) {
        m_services.mouseClickManager.setupEventTap();
        return;
    }
    AppLogger::mouse().error("Mouse shortcut requires accessibility permissions, prompting user");
    // False means that the permission is missing and the request for it returned false as well;
    // the program then ends.
    if (!handlePermissionFailure())
        requestTermination();
}

// Takes the same steps as updateMouseShortcut: register, check the permission, then set up the tap
// or ask for the permission.
void AppCoordinator::updateModifierDoubleTap(const QString& text)
{
    if (text.isEmpty()) {
        m_services.modifierDoubleTapManager.unregister();
        return;
    }
    if (!m_services.modifierDoubleTapManager.registerModifier(text)) {
        AppLogger::hotkey().error("Failed to update modifier double-tap key: %s", text);
        return;
    }
    if (m_services.permissions->checkAccessibilityPermission()) {
        m_services.modifierDoubleTapManager.setupEventTap();
        return;
    }
    AppLogger::hotkey().error("Modifier double-tap requires accessibility permissions, prompting user");
    if (!handlePermissionFailure())
        requestTermination();
}

void AppCoordinator::updateTrackpadGesture(const QString& text)
{
    if (text.isEmpty()) {
        m_services.trackpadGestureManager.stopListening();
        m_services.trackpadGestureManager.unregisterGesture();
        return;
    }
    if (!m_services.trackpadGestureManager.registerGesture(text)) {
        AppLogger::hotkey().error("Failed to update trackpad gesture trigger: %s", text);
        return;
    }
    // Listening may already be running from startInputListeners, so it is stopped and started
    // again with the new gesture. No permission is checked on this path.
    m_services.trackpadGestureManager.stopListening();
    m_services.trackpadGestureManager.startListening();
}

void AppCoordinator::updateMenuCycleHotkey(const QString& text)
{
    // Clearing comes before the visibility test, so a key removed while the ring is shown is
    // released at once.
    if (text.isEmpty()) {
        m_services.hotkeyManager.unregisterMenuCycleHotkey();
        return;
    }
    // A context key: in force only while the ring is shown over a closed settings window;
    // otherwise the next showing registers it from the settings.
    if (!m_services.windowManager.isMenuVisible() || m_services.windowManager.isSettingsWindowOpen())
        return;
    if (!m_services.hotkeyManager.registerMenuCycleHotkey(text))
        AppLogger::hotkey().error("Failed to update menu cycle hotkey: %s", text);
}

void AppCoordinator::updateMenuHotkey(std::int64_t menuIndex, const std::optional<QString>& text)
{
    if (!isSet(text)) {
        m_services.hotkeyManager.unregisterMenuHotkey(menuIndex);
        AppLogger::hotkey().info("Menu hotkey cleared for index %ld", menuIndex);
        return;
    }
    if (m_services.hotkeyManager.registerMenuHotkey(*text, menuIndex))
        AppLogger::hotkey().info("Menu hotkey updated for index %ld: %s", menuIndex, *text);
    else
        AppLogger::hotkey().error("Failed to update menu hotkey for index %ld: %s", menuIndex, *text);
}

void AppCoordinator::unregisterAllTriggers()
{
    m_services.hotkeyManager.unregisterHotkey();
    m_services.mouseClickManager.clearPattern();
    m_services.modifierDoubleTapManager.unregister();
    m_services.hotkeyManager.unregisterFilterHotkey();
    m_services.hotkeyManager.unregisterMenuCycleHotkey();
    m_services.hotkeyManager.unregisterAllMenuHotkeys();
}

// Hot keys have no step here: for them registering is all this class does.
void AppCoordinator::startInputListeners()
{
    m_services.mouseClickManager.setupEventTap();
    m_services.modifierDoubleTapManager.setupEventTap();
    m_services.trackpadGestureManager.startListening();
}

// Returns true when the listeners could be started at once, otherwise what the permission request
// returned. In that second case registering and listening are left to the callback.
bool AppCoordinator::handlePermissionFailure()
{
    if (m_services.permissions->checkAccessibilityPermission()) {
        startInputListeners();
        return true;
    }
    AppLogger::app().error("Feature failed due to missing accessibility permissions, showing dialog");
    // The callback may run after the coordinator is gone. The QPointer is null by then, where a
    // captured this would dangle.
    QPointer<AppCoordinator> self(this);
    return m_permissionsCoordinator->checkAndRequestPermissions([self] {
        if (!self)
            return;
        // The triggers are registered first and the listeners follow 1,000 ms later, so patterns,
        // modifier and gesture are in place when listening starts.
        self->registerAllTriggers();
        self->m_services.scheduler.schedule(std::chrono::milliseconds(1000), self,
                                            [self] { self->startInputListeners(); });
    });
}

// The setting decides and the service is brought in line with it: wanted but not enabled calls
// enable, enabled but not wanted calls disable, and when both agree nothing is touched.
void AppCoordinator::syncLaunchAtLogin()
{
    const bool wanted = m_services.settingsRepository.getSettings()->launchAtLogin();
    if (wanted == m_services.launchAtLoginService.isEnabled())
        return;
    const bool done = wanted ? m_services.launchAtLoginService.enable() : m_services.launchAtLoginService.disable();
    if (!done)
        AppLogger::app().error("Failed to sync launch at login state");
}

void AppCoordinator::updateActivationPolicy()
{
    // An open settings window makes the program regular even with the Dock icon switched off;
    // closing it brings the accessory policy back, as settingsWindowOpenChanged queues another
    // call.
    const bool regular =
        m_services.settingsRepository.getSettings()->showDockIcon() || m_services.windowManager.isSettingsWindowOpen();
    m_services.activationPolicy.setPolicy(regular ? ActivationPolicy::Policy::regular
                                                  : ActivationPolicy::Policy::accessory);
}

void AppCoordinator::requestTermination()
{
    // A terminate function given in Services takes the place of quitting the application.
    if (m_services.terminate) {
        m_services.terminate();
        return;
    }
    // Queued, so that it also ends an event loop that has not started yet.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// Context keys

void AppCoordinator::registerInMenuHotkeys()
{
    // While the settings window is open the keys are not registered as hot keys; the monitor
    // matches them among Qt key events.
    if (m_services.windowManager.isSettingsWindowOpen()) {
        installContextKeyMonitor();
        return;
    }
    registerContextHotkeys();
}

// The filter and cycle keys are registered first. registerItemHotkeys then treats their texts as
// reserved, so no shortcut can claim them.
void AppCoordinator::registerContextHotkeys()
{
    const auto settings = m_services.settingsRepository.getSettings();
    m_services.hotkeyManager.registerFilterHotkey(filterText(*settings));
    if (const auto cycle = menuCycleText(*settings))
        m_services.hotkeyManager.registerMenuCycleHotkey(*cycle);
    registerItemHotkeys(*settings);
}

// Undoes both ways of handling the keys, so callers need not know which one is active. The map is
// cleared with the registrations: a press that still arrives finds no entry in launchItem and
// launches nothing.
void AppCoordinator::unregisterInMenuHotkeys()
{
    removeContextKeyMonitor();
    m_services.hotkeyManager.unregisterFilterHotkey();
    m_services.hotkeyManager.unregisterMenuCycleHotkey();
    m_services.hotkeyManager.unregisterAllItemHotkeys();
    m_itemHotkeyMap.clear();
}

// Starts from nothing each time: the old keys and the map are dropped, then the visible shortcuts
// get consecutive identifiers from firstItemHotkeyID. Without a ring model no item keys remain.
void AppCoordinator::registerItemHotkeys(const AppSettings& settings)
{
    m_services.hotkeyManager.unregisterAllItemHotkeys();
    m_itemHotkeyMap.clear();
    RadialMenuViewModel* model = ringModel();
    if (!model)
        return;

    // Texts are compared in upper case, so "space" and "Space" count as the same key.
    QSet<QString> reserved{filterText(settings).toUpper()};
    if (const auto cycle = menuCycleText(settings))
        reserved.insert(cycle->toUpper());
    QSet<QString> assigned;
    std::uint32_t next = firstItemHotkeyID;
    // A copy: registering cannot change the model, but the list is the model's to replace.
    const auto shortcuts = model->cachedVisibleShortcuts();
    for (const auto& shortcut : shortcuts) {
        const auto hotkey = shortcut->hotkey();
        if (!isSet(hotkey))
            continue;
        const QString upper = hotkey->toUpper();
        // The first shortcut in the list wins: if two of them use "A", the second is logged and
        // gets no key.
        if (reserved.contains(upper) || assigned.contains(upper)) {
            AppLogger::hotkey().error("Skipping item hotkey '%s' for %s (reserved or duplicate)", *hotkey,
                                      shortcut->name());
            continue;
        }
        // A refused key uses up no identifier and is not marked as assigned. If the second of
        // three shortcuts is refused, the first has firstItemHotkeyID and the third the number
        // after it.
        if (!m_services.hotkeyManager.registerItemHotkey(*hotkey, next))
            continue;
        // The map holds the shortcut's id and not its place in the list, which may have changed by
        // the time the key is pressed.
        m_itemHotkeyMap[next] = shortcut->id();
        assigned.insert(upper);
        ++next;
    }
}

void AppCoordinator::refreshItemHotkeys()
{
    // A hidden ring needs no refresh, because its next showing registers the keys anew.
    if (!m_services.windowManager.isMenuVisible())
        return;
    if (m_services.windowManager.isSettingsWindowOpen()) {
        // installContextKeyMonitor keeps an existing monitor, so the old one has to be removed for
        // the filter and cycle keys to be read again from the settings.
        removeContextKeyMonitor();
        installContextKeyMonitor();
        return;
    }
    registerItemHotkeys(*m_services.settingsRepository.getSettings());
}

void AppCoordinator::refreshItemHotkeysForNewMenu()
{
    // The ring's model reloads on the same notification, but on a turn of its own that may come
    // after this one; the launch keys must follow the new menu's slots, so it reloads first.
    if (m_services.windowManager.isMenuVisible()) {
        if (RadialMenuViewModel* model = ringModel())
            model->loadData();
    }
    refreshItemHotkeys();
}

// Hands the context keys from one mechanism to the other. Opening the settings window releases the
// hot keys and, if the ring is visible, installs the monitor; closing it does the reverse.
void AppCoordinator::settingsWindowOpenChanged()
{
    // After the flag's other listeners, with the flag at its new value.
    QMetaObject::invokeMethod(
        this, [this] { updateActivationPolicy(); }, Qt::QueuedConnection);
    if (m_services.windowManager.isSettingsWindowOpen()) {
        unregisterInMenuHotkeys();
        if (m_services.windowManager.isMenuVisible())
            installContextKeyMonitor();
    } else {
        // The monitor goes before the hot keys come back, so that a press is not handled by both.
        removeContextKeyMonitor();
        if (m_services.windowManager.isMenuVisible())
            registerContextHotkeys();
    }
}

void AppCoordinator::installContextKeyMonitor()
{
    if (m_contextKeyMonitor)
        return;
    // The filter and cycle texts are copied here and stay fixed for the monitor's life. The
    // shortcuts' keys are read from the model at each press instead.
    const auto settings = m_services.settingsRepository.getSettings();
    m_monitorFilterText = filterText(*settings);
    m_monitorMenuCycleText = settings->menuCycleHotkey();
    m_contextKeyMonitor =
        std::make_unique<ContextKeyMonitor>([this](const QKeyEvent& event) { return handleContextKey(event); });
}

// Resetting an empty pointer does nothing, so this may be called with no monitor installed.
void AppCoordinator::removeContextKeyMonitor()
{
    m_contextKeyMonitor.reset();
}

// Returns true when the key matched. The filter comes first, then the menu cycle, then the
// shortcuts in list order, which gives the same precedence as the reserved keys in
// registerItemHotkeys. The first two count as handled even without a ring model.
bool AppCoordinator::handleContextKey(const QKeyEvent& event)
{
    const triggers::HotkeyKeyEvent key = triggers::hotkeyKeyEvent(event);
    RadialMenuViewModel* model = ringModel();
    if (triggers::eventMatchesHotkey(key, m_monitorFilterText)) {
        if (model)
            model->toggleRunningAppsFilter();
        return true;
    }
    // The stored text is the raw setting, which may be missing or empty, so isSet has to come
    // before the dereference.
    if (isSet(m_monitorMenuCycleText) && triggers::eventMatchesHotkey(key, *m_monitorMenuCycleText)) {
        if (model && model->menuRepository()) {
            model->menuRepository()->cycleActiveMenu();
            model->loadData();
        }
        return true;
    }
    if (!model)
        return false;
    // The list is copied, so the shortcut passed to launchShortcut stays valid even if the model
    // replaces its own list meanwhile.
    const auto shortcuts = model->cachedVisibleShortcuts();
    for (const auto& shortcut : shortcuts) {
        const auto hotkey = shortcut->hotkey();
        if (isSet(hotkey) && triggers::eventMatchesHotkey(key, *hotkey)) {
            model->launchShortcut(*shortcut);
            return true;
        }
    }
    return false;
}

// What the trigger managers announce

void AppCoordinator::showMenu(MenuShowSource source, std::uint32_t eventTime)
{
    // The ring's window takes the keyboard as of the input that asked for it, so the window
    // manager's focus-stealing prevention lets it.
    if (m_services.ringWindow)
        m_services.ringWindow->showMenu(source, eventTime);
    else
        m_services.windowManager.showMenu(source);
}

// A visible ring is hidden by whichever trigger arrives, not only by the one that showed it. The
// event time matters only for showing.
void AppCoordinator::toggleMenu(MenuShowSource source, std::uint32_t eventTime)
{
    if (m_services.windowManager.isMenuVisible()) {
        m_services.windowManager.hideMenu();
        return;
    }
    showMenu(source, eventTime);
}

// The mouse is the one trigger that passes mouseChord as its source; the others pass standard.
void AppCoordinator::mouseShortcutTriggered()
{
    toggleMenu(MenuShowSource::mouseChord, m_services.mouseClickManager.lastTriggerTime());
}

void AppCoordinator::modifierDoubleTapDetected()
{
    toggleMenu(MenuShowSource::standard, m_services.modifierDoubleTapManager.lastTriggerTime());
}

void AppCoordinator::trackpadGestureDetected()
{
    // A touchpad frame carries no X time: the server's current one serves.
    toggleMenu(MenuShowSource::standard, 0);
}

// The identifier alone tells what was pressed: 1 toggles the ring, 2 its filter and 3 cycles the
// menus. Then comes the range of menu keys, and from firstItemHotkeyID on the shortcuts' keys,
// with no upper limit. Anything else is logged.
void AppCoordinator::hotkeyPressed(std::uint32_t identifier)
{
    if (identifier == 1) {
        toggleMenu(MenuShowSource::standard, m_services.hotkeyManager.lastTriggerTime());
    } else if (identifier == 2) {
        if (RadialMenuViewModel* model = ringModel())
            model->toggleRunningAppsFilter();
    } else if (identifier == 3) {
        RadialMenuViewModel* model = ringModel();
        if (model && model->menuRepository()) {
            // The model is reloaded directly after the switch, so the ring does not wait for the
            // notification of the new menu.
            model->menuRepository()->cycleActiveMenu();
            model->loadData();
        }
    } else if (identifier >= firstMenuHotkeyID && identifier <= lastMenuHotkeyID) {
        // The difference is the menu's index: firstMenuHotkeyID + 2 activates menu 2.
        activateMenu(static_cast<std::int64_t>(identifier - firstMenuHotkeyID));
    } else if (identifier >= firstItemHotkeyID) {
        launchItem(identifier);
    } else {
        AppLogger::hotkey().error("Unknown hotkey ID received: %u", identifier);
    }
}

// Goes to showMenu and not to toggleMenu, so a press while the ring is visible changes the menu
// without taking the branch that hides it.
void AppCoordinator::activateMenu(std::int64_t menuIndex)
{
    AppLogger::hotkey().info("Menu hotkey pressed for index %ld", menuIndex);
    for (const auto& menu : m_services.menuRepository.fetchMenus()) {
        if (menu->index() != menuIndex)
            continue;
        // A failed switch was logged by the repository; the hot key still shows the ring.
        std::ignore = m_services.menuRepository.setActiveMenu(*menu);
        showMenu(MenuShowSource::standard, m_services.hotkeyManager.lastTriggerTime());
        AppLogger::hotkey().info("Activated and showed menu: %s", menu->name());
        return;
    }
    // Reached when no menu has this index any more, for instance because the menus changed after
    // the key was registered.
    AppLogger::hotkey().error("No menu found for index %ld", menuIndex);
}

// Turns the identifier into a shortcut id through the map, then looks for the shortcut itself, so
// the current record is launched and not one remembered from registration.
void AppCoordinator::launchItem(std::uint32_t identifier)
{
    const auto mapped = m_itemHotkeyMap.find(identifier);
    if (mapped == m_itemHotkeyMap.end()) {
        AppLogger::hotkey().error("Item hotkey %u pressed but no shortcut mapped", identifier);
        return;
    }
    RadialMenuViewModel* model = ringModel();
    if (!model)
        return;
    const QUuid id = mapped->second;
    std::shared_ptr<Shortcut> found;
    for (const auto& shortcut : model->cachedVisibleShortcuts()) {
        if (shortcut->id() == id) {
            found = shortcut;
            break;
        }
    }
    // The visible list may have changed since the key was registered, so all stored shortcuts are
    // searched before giving up.
    if (!found) {
        for (const auto& shortcut : m_services.shortcutRepository.fetchAllShortcuts()) {
            if (shortcut->id() == id) {
                found = shortcut;
                break;
            }
        }
    }
    if (!found) {
        AppLogger::hotkey().error("Item hotkey %u: shortcut %s not found", identifier,
                                  id.toString(QUuid::WithoutBraces).toUpper());
        return;
    }
    // The shared pointer keeps the shortcut alive during the launch, even if the model drops it
    // from its list.
    model->launchShortcut(*found);
}

} // namespace quorbi
