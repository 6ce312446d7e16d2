/*
 * Loads, saves, removes and switches menus through one model context, on the main thread. Both
 * ways of switching, setActiveMenu() and cycleActiveMenu(), load the full list and end in
 * applyActiveMenu(), which rewrites the active flags, saves once and only then announces the
 * change. Failed writes are logged here and returned, or logged and passed over where the caller
 * is given a menu anyway.
 */
#include "model/MenuRepository.h"

#include "model/MainThread.h"
#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "shared/AppLogger.h"

#include <algorithm>
#include <tuple>

namespace quorbi {

namespace {

// Each text has one placeholder, filled with the error's localized description. Failed loads reuse
// the text of the operation they interrupt.
constexpr const char* saveFailed = "⚠️ Error saving menu: %s";
constexpr const char* deleteFailed = "⚠️ Error deleting menu: %s";
constexpr const char* activateFailed = "⚠️ Error setting active menu: %s";

} // namespace

MenuRepository::MenuRepository(store::ModelContext& context)
    : m_context(context)
{
}

store::StoreResult<std::vector<std::shared_ptr<Menu>>> MenuRepository::loadMenus()
{
    assertMainThread();
    store::FetchDescriptor<Menu> descriptor;
    // The order matters beyond display: cycleActiveMenu() steps through it, and its first entry is
    // the menu with the lowest index.
    descriptor.sortBy = {{QStringLiteral("index"), store::SortOrder::Forward}};
    return m_context.fetch<Menu>(descriptor);
}

std::vector<std::shared_ptr<Menu>> MenuRepository::fetchMenus()
{
    auto menus = loadMenus();
    // A failed load looks the same as a store without menus and is not logged; loadMenus() keeps
    // the two apart.
    return menus ? std::move(menus).value() : std::vector<std::shared_ptr<Menu>>();
}

std::shared_ptr<Menu> MenuRepository::fetchActiveMenu()
{
    assertMainThread();
    store::FetchDescriptor<Menu> descriptor;
    // No sort order is set, so if several menus were flagged active, this method would not define
    // which one comes first.
    descriptor.predicate = [](const Menu& menu) { return menu.isActive(); };
    auto menus = m_context.fetch<Menu>(descriptor);
    if (!menus || menus.value().empty())
        return nullptr;
    return menus.value().front();
}

// The shared end of save() and remove(): it logs a failure with the caller's text and still
// returns it, so neither has to log again.
store::StoreResult<void> MenuRepository::saveAfter(const char* failureMessage)
{
    auto saved = m_context.save();
    if (!saved)
        AppLogger::database().error(failureMessage, saved.error().localizedDescription());
    return saved;
}

store::StoreResult<void> MenuRepository::save(const std::shared_ptr<Menu>& menu)
{
    assertMainThread();
    // The insert only answers yes or no here, so the error is built by hand, and the method
    // returns before any save.
    if (!m_context.insert(menu)) {
        // A record of another store would otherwise look saved while nothing was written.
        const store::StoreError refused{store::StoreError::Kind::SaveFailed,
                                        QStringLiteral("The menu cannot be added to this store")};
        AppLogger::database().error(saveFailed, refused.localizedDescription());
        return refused;
    }
    return saveAfter(saveFailed);
}

store::StoreResult<void> MenuRepository::remove(const std::shared_ptr<Menu>& menu)
{
    assertMainThread();
    // Only the removal is done here; the active flags of the remaining menus stay as they are.
    m_context.remove(menu);
    return saveAfter(deleteFailed);
}

std::shared_ptr<Menu> MenuRepository::ensureDefaultMenu()
{
    auto menus = loadMenus();
    if (!menus) {
        // Unreadable is not empty: a second "Main Menu" must not appear beside the real ones.
        AppLogger::database().error(saveFailed, menus.error().localizedDescription());
        return nullptr;
    }
    // Only a store that was read and found empty gets a default menu, so repeated calls do not add
    // more once it exists.
    if (menus.value().empty()) {
        auto menu = Menu::create({.id = QUuid::createUuid(),
                                  .name = QStringLiteral("Main Menu"),
                                  .index = 0,
                                  .isActive = true,
                                  .hotkey = std::nullopt});
        // The caller gets the menu either way; a failed save was logged and stays pending.
        std::ignore = save(menu);
        return menu;
    }
    const auto& list = menus.value();
    const auto active = std::find_if(list.begin(), list.end(), [](const auto& menu) { return menu->isActive(); });
    // Null here means that menus exist but none is active; none is switched on by this method.
    return active == list.end() ? nullptr : *active;
}

// Expects the full list of menus: one left out would keep its old flag, and an id that matches
// none would leave every listed menu inactive.
store::StoreResult<void> MenuRepository::applyActiveMenu(const std::vector<std::shared_ptr<Menu>>& menus,
                                                         const QUuid& activeId)
{
    const store::StoreDate now = store::StoreDate::now();
    for (const auto& menu : menus) {
        // One comparison sets the chosen menu and clears the others: for ids A, B, C and active id
        // B the flags become false, true, false. Menus whose flag does not change get the new date
        // too.
        menu->setIsActive(menu->id() == activeId);
        menu->setUpdatedAt(now);
    }
    auto saved = m_context.save();
    if (!saved) {
        AppLogger::database().error(activateFailed, saved.error().localizedDescription());
        return saved;
    }
    // Posted after the save succeeded, so a listener that reads the store finds the new active
    // menu.
    notify::NotificationCenter::shared().post(ProgramNotifications::activeMenuChanged);
    return saved;
}

store::StoreResult<void> MenuRepository::setActiveMenu(const Menu& menu)
{
    // Menus are matched by id, so the one passed in need not be the same object as the one loaded
    // below.
    const QUuid activeId = menu.id();
    auto menus = loadMenus();
    if (!menus) {
        // Nothing was switched, so nothing may be announced.
        AppLogger::database().error(activateFailed, menus.error().localizedDescription());
        return menus.error();
    }
    return applyActiveMenu(menus.value(), activeId);
}

std::shared_ptr<Menu> MenuRepository::cycleActiveMenu()
{
    auto loaded = loadMenus();
    if (!loaded) {
        AppLogger::database().error(activateFailed, loaded.error().localizedDescription());
        return nullptr;
    }
    const auto& menus = loaded.value();
    if (menus.empty())
        return nullptr;
    // A lone menu is returned as it is: no flag is changed, nothing is saved and nothing is
    // announced.
    if (menus.size() == 1)
        return menus.front();

    const auto active = std::find_if(menus.begin(), menus.end(), [](const auto& menu) { return menu->isActive(); });
    std::shared_ptr<Menu> next;
    if (active == menus.end()) {
        // With no active menu to step from, the cycle begins at the lowest index.
        next = menus.front();
    } else {
        const QUuid activeId = (*active)->id();
        const auto position =
            std::find_if(menus.begin(), menus.end(), [&activeId](const auto& menu) { return menu->id() == activeId; });
        const auto offset = static_cast<std::size_t>(position - menus.begin());
        // The remainder wraps from the last menu to the first: with three menus, offset 0 leads to
        // 1, and offset 2 leads to (2 + 1) % 3 = 0.
        next = menus[(offset + 1) % menus.size()];
    }
    // The answer is the menu asked for; a failed switch was logged and announced nothing.
    std::ignore = applyActiveMenu(menus, next->id());
    return next;
}

} // namespace quorbi
