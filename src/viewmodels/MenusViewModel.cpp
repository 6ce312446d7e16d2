/*
 * Keeps the menu list and the menu cycle hot key in step with the store, and ties rings and
 * shortcuts to a menu through their menu id. Control runs in a loop: adding, renaming, deleting or
 * giving a menu a hot key writes through the repositories first and then calls loadMenus(), which
 * replaces the list and emits the signals. updateMenuCycleHotkey() differs, storing the value the
 * model already holds without a reload. Hot key changes also go out through two optional
 * callbacks, and adding or deleting a menu posts ringConfigurationChanged. Methods that touch the
 * repositories must run on the main thread.
 */
#include "viewmodels/MenusViewModel.h"

#include "model/MainThread.h"
#include "model/MenuRepositoryProtocol.h"
#include "model/ProgramNotifications.h"
#include "model/Ring.h"
#include "model/RingRepositoryProtocol.h"
#include "model/SettingsRepositoryProtocol.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ModelContext.h"
#include "shared/AppLogger.h"

#include <QSettings>

#include <algorithm>
#include <set>
#include <tuple>

namespace quorbi {

// The repositories log every failed write under "database", and the menus are read again after
// each change, so a failure leaves the list showing what the store holds: the results of those
// writes are dropped on purpose here.

namespace {

// QSettings cannot be copied or moved, so the return has to stay a freshly built temporary, which
// C++17 constructs directly in the caller's variable.
QSettings userDefaults()
{
    return QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"));
}

} // namespace

// Reads nothing from the store: the list and the cycle hot key reflect it only after loadMenus()
// has run.
MenusViewModel::MenusViewModel(MenuRepositoryProtocol& menuRepository, RingRepositoryProtocol& ringRepository,
                               ShortcutRepositoryProtocol& shortcutRepository,
                               SettingsRepositoryProtocol& settingsRepository, QObject* parent)
    : QObject(parent)
    , m_menuRepository(menuRepository)
    , m_ringRepository(ringRepository)
    , m_shortcutRepository(shortcutRepository)
    , m_settingsRepository(settingsRepository)
{
    assertMainThread();
}

MenusViewModel::~MenusViewModel() = default;

// Replaces the list in memory only and announces it even when the value is equal.
void MenusViewModel::setMenus(const MenuList& value)
{
    assertMainThread();
    m_menus = value;
    emit menusChanged();
    emit changed();
}

// Changes the shown value only; updateMenuCycleHotkey() has to follow for it to be stored and
// passed to the callback.
void MenusViewModel::setMenuCycleHotkey(const QString& value)
{
    assertMainThread();
    m_menuCycleHotkey = value;
    emit menuCycleHotkeyChanged();
    emit changed();
}

void MenusViewModel::loadMenus()
{
    assertMainThread();
    setMenus(m_menuRepository.fetchMenus());
    // An empty store gets its first menu, which takes over all rings and shortcuts; otherwise only
    // those lacking a menu may need attaching.
    if (m_menus.empty())
        createDefaultMenu();
    else
        migrateLegacyMenuIds();
    // With no stored hot key the model shows "z", without writing it to the settings.
    setMenuCycleHotkey(m_settingsRepository.getSettings()->menuCycleHotkey().value_or(QStringLiteral("z")));
}

void MenusViewModel::createDefaultMenu()
{
    assertMainThread();
    // Index 0 marks the main menu, the one deleteMenu() refuses to delete. It starts active.
    const auto menu = Menu::create({QUuid::createUuid(), QStringLiteral("Main Menu"), 0, true, std::nullopt});
    std::ignore = m_menuRepository.save(menu);
    // With no menus in the store, a menu id left on a ring or shortcut names nothing, so each is
    // overwritten, not just the missing ones.
    for (const auto& ring : m_ringRepository.fetchRings()) {
        ring->setMenuId(menu->id());
        ring->setUpdatedAt(store::StoreDate::now());
        std::ignore = m_ringRepository.save(ring);
    }
    for (const auto& shortcut : m_shortcutRepository.fetchAllShortcuts()) {
        shortcut->setMenuId(menu->id());
        shortcut->setUpdatedAt(store::StoreDate::now());
        std::ignore = m_shortcutRepository.save(shortcut);
    }
    setMenus({menu});
}

// Attaches rings and shortcuts without a menu id to the active menu, or to the first in the list
// if none is active. A flag in the user settings ends this after one successful run.
void MenusViewModel::migrateLegacyMenuIds()
{
    assertMainThread();
    std::shared_ptr<Menu> target = m_menuRepository.fetchActiveMenu();
    if (!target && !m_menus.empty())
        target = m_menus.front();
    if (!target)
        return;
    QSettings defaults = userDefaults();
    if (defaults.value(legacyMigrationKey, false).toBool())
        return;

    // Any changed record reaches the shared context the save goes through.
    std::vector<std::shared_ptr<Ring>> attachedRings;
    std::vector<std::shared_ptr<Shortcut>> attachedShortcuts;
    store::ModelContext* context = nullptr;
    for (const auto& ring : m_ringRepository.fetchRings()) {
        // Auto-created rings keep having no menu; a ring where that mark is unset counts as not
        // auto-created.
        if (!ring->menuId() && !ring->isAutoCreated().value_or(false)) {
            ring->setMenuId(target->id());
            attachedRings.push_back(ring);
            context = context ? context : ring->context();
        }
    }
    for (const auto& shortcut : m_shortcutRepository.fetchAllShortcuts()) {
        if (!shortcut->menuId()) {
            shortcut->setMenuId(target->id());
            attachedShortcuts.push_back(shortcut);
            context = context ? context : shortcut->context();
        }
    }
    if (context) {
        // Until the attaching is stored it must run again: marking it done now would leave those
        // rings and shortcuts without a menu for good. They are detached again so the next run
        // finds them.
        if (const auto saved = context->save(); !saved) {
            AppLogger::database().error("⚠️ Error saving legacy menu assignments: %s",
                                        saved.error().localizedDescription());
            for (const auto& ring : attachedRings)
                ring->setMenuId(std::nullopt);
            for (const auto& shortcut : attachedShortcuts)
                shortcut->setMenuId(std::nullopt);
            return;
        }
    }
    // Also reached when nothing needed attaching, so later loads skip both scans.
    defaults.setValue(legacyMigrationKey, true);
}

// Prefers one past the highest index in use, and falls back to the lowest free index from 1 once
// that would exceed highestHotkeyMenuIndex. Indexes 0, 1 and 3 give 4 while 4 is within the limit,
// and otherwise 2. Without a gap the result lies above the limit. An empty list gives 0.
std::int64_t MenusViewModel::nextMenuIndex(const MenuList& menus)
{
    std::set<std::int64_t> used;
    for (const auto& menu : menus)
        used.insert(menu->index());
    const std::int64_t next = used.empty() ? 0 : *used.rbegin() + 1;
    if (next <= highestHotkeyMenuIndex)
        return next;
    std::int64_t candidate = 1;
    while (used.contains(candidate))
        ++candidate;
    // The search ends because the set is finite; starting at 1 keeps 0 for the main menu.
    return candidate;
}

void MenusViewModel::addMenu()
{
    assertMainThread();
    // The name counts menus while the index comes from nextMenuIndex(), so the numbers differ:
    // beside a lone main menu the new one is "Menu 2" with index 1.
    const auto count = static_cast<std::int64_t>(m_menus.size());
    const auto menu = Menu::create(
        {QUuid::createUuid(), QStringLiteral("Menu %1").arg(count + 1), nextMenuIndex(m_menus), false, std::nullopt});
    std::ignore = m_menuRepository.save(menu);

    const auto ring = Ring::create({QUuid::createUuid(), 1, 150.0, 8, true, 0.0, false, menu->id(), 1.0, 1.0});
    std::ignore = m_ringRepository.save(ring);
    // Each slot gets a stored placeholder shortcut. Positions start at 0, so a capacity of 8 fills
    // 0 to 7.
    for (std::int64_t position = 0; position < ring->maxCapacity(); ++position) {
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.ringIndex = 1;
        values.positionInRing = position;
        values.isSystemAction = false;
        values.menuId = menu->id();
        std::ignore = m_shortcutRepository.save(Shortcut::create(values));
    }
    notify::NotificationCenter::shared().post(ProgramNotifications::ringConfigurationChanged);
    loadMenus();
}

// A null menu or an empty name changes nothing, and the old name stays.
void MenusViewModel::renameMenu(const std::shared_ptr<Menu>& menu, const QString& name)
{
    assertMainThread();
    if (!menu || name.isEmpty())
        return;
    menu->setName(name);
    menu->setUpdatedAt(store::StoreDate::now());
    std::ignore = m_menuRepository.save(menu);
    loadMenus();
}

// Removes the menu together with its rings and shortcuts. The main menu and the last remaining
// menu are kept.
void MenusViewModel::deleteMenu(const std::shared_ptr<Menu>& menu)
{
    assertMainThread();
    if (!menu)
        return;
    if (menu->index() == 0) {
        AppLogger::app().error("Cannot delete the main menu");
        return;
    }
    if (m_menus.size() < 2)
        return;

    // Copied up front, as the loops and the search for another menu compare against it.
    const QUuid id = menu->id();
    for (const auto& ring : m_ringRepository.fetchRings()) {
        if (ring->menuId() == id)
            std::ignore = m_ringRepository.remove(ring);
    }
    for (const auto& shortcut : m_shortcutRepository.fetchAllShortcuts()) {
        if (shortcut->menuId() == id)
            std::ignore = m_shortcutRepository.remove(shortcut);
    }
    // Another menu becomes active before this one is removed, so the store is not left without an
    // active menu in between. The first other menu in the list is chosen.
    if (menu->isActive()) {
        const auto other = std::find_if(m_menus.begin(), m_menus.end(),
                                        [&id](const auto& candidate) { return candidate->id() != id; });
        if (other != m_menus.end())
            std::ignore = m_menuRepository.setActiveMenu(**other);
    }
    // Read before the removal, because the callback below needs it once the menu is gone.
    const std::int64_t index = menu->index();
    std::ignore = m_menuRepository.remove(menu);
    // The deleted menu's hot key would stay grabbed, and the next menu given its index would
    // answer to it.
    if (onMenuHotkeyChanged)
        onMenuHotkeyChanged(index, std::nullopt);
    notify::NotificationCenter::shared().post(ProgramNotifications::ringConfigurationChanged);
    loadMenus();
}

void MenusViewModel::updateMenuCycleHotkey()
{
    assertMainThread();
    const auto settings = m_settingsRepository.getSettings();
    settings->setMenuCycleHotkey(m_menuCycleHotkey);
    settings->setUpdatedAt(store::StoreDate::now());
    std::ignore = m_settingsRepository.saveSettings();
    if (onMenuCycleHotkeyChanged)
        onMenuCycleHotkeyChanged(m_menuCycleHotkey);
}

// An empty optional clears the menu's hot key. The callback receives the menu's index, not its id,
// just as deleteMenu() reports a released key.
void MenusViewModel::updateMenuHotkey(const std::shared_ptr<Menu>& menu, const std::optional<QString>& hotkey)
{
    assertMainThread();
    if (!menu)
        return;
    menu->setHotkey(hotkey);
    menu->setUpdatedAt(store::StoreDate::now());
    std::ignore = m_menuRepository.save(menu);
    if (onMenuHotkeyChanged)
        onMenuHotkeyChanged(menu->index(), hotkey);
    loadMenus();
}

} // namespace quorbi
