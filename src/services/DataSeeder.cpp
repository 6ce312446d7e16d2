/*
 * Decides at start-up what default content a store needs, and writes it. seedIfNeeded reads rings,
 * shortcuts and menus first, then settles the menu, then ring 1, and calls seedDefaults when no
 * shortcut is stored. The order matters because the menu's id goes into both the ring and the
 * shortcuts.
 */
#include "services/DataSeeder.h"

#include "model/AppSettings.h"
#include "model/MainThread.h"
#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SettingsDefaults.h"
#include "shared/AppLogger.h"

#include <tuple>

namespace quorbi {

DataSeeder::DataSeeder(IconCache& iconCache)
    : m_iconCache(iconCache)
{
}

const std::vector<DataSeeder::DefaultShortcut>& DataSeeder::defaultShortcuts()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<DefaultShortcut> shortcuts = {
        {0, QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")},
        {1, QStringLiteral("Finder"), QStringLiteral("com.apple.finder")},
        {2, QStringLiteral("Mail"), QStringLiteral("com.apple.mail")},
        {3, QStringLiteral("Calendar"), QStringLiteral("com.apple.iCal")},
        {4, QStringLiteral("Notes"), QStringLiteral("com.apple.Notes")},
        {5, QStringLiteral("Messages"), QStringLiteral("com.apple.MobileSMS")},
        {6, QStringLiteral("Music"), QStringLiteral("com.apple.Music")},
        {7, QStringLiteral("Photos"), QStringLiteral("com.apple.Photos")},
    };
    return shortcuts;
}

std::vector<std::shared_ptr<Shortcut>> DataSeeder::makeDefaultShortcuts(const std::optional<QUuid>& menuId,
                                                                        IconCache& iconCache)
{
    std::vector<std::shared_ptr<Shortcut>> records;
    for (const DefaultShortcut& entry : defaultShortcuts()) {
        Shortcut::Values values;
        // Each call makes new ids, so two calls give two separate sets of records, not the same
        // ones again.
        values.id = QUuid::createUuid();
        values.name = entry.name;
        values.bundleIdentifier = entry.bundleIdentifier;
        values.iconData = iconCache.iconData(entry.bundleIdentifier);
        // Ties the shortcuts to ring 1, the ring that seedIfNeeded ensures before it seeds them.
        values.ringIndex = 1;
        values.positionInRing = entry.positionInRing;
        values.isSystemAction = false;
        values.menuId = menuId;
        records.push_back(Shortcut::create(values));
    }
    return records;
}

base::Result<void, store::StoreError>
DataSeeder::seedIfNeeded(store::ModelContext& context, RingRepositoryProtocol& rings, MenuRepositoryProtocol* menus)
{
    assertMainThread();
    auto storedRings = context.fetch<Ring>();
    // Each read runs only if the one before it succeeded; otherwise the earlier error is handed
    // along, so storedMenus ends up with the first failure and one test covers all three.
    auto storedShortcuts = storedRings ? context.fetch<Shortcut>() : storedRings.error();
    auto storedMenus = storedShortcuts ? context.fetch<Menu>() : storedShortcuts.error();
    if (!storedMenus) {
        AppLogger::database().error("Seed check failed to read existing data; skipping seed to protect user data: %s",
                                    storedMenus.error().localizedDescription());
        return {};
    }

    // All three kinds must be empty. A store with two menus but no shortcuts is not fresh: it gets
    // no default menu, and the new shortcuts go to its active one.
    const bool fresh = storedRings.value().empty() && storedShortcuts.value().empty() && storedMenus.value().empty();
    std::shared_ptr<Menu> menu;
    if (menus)
        menu = fresh ? menus->ensureDefaultMenu() : menus->fetchActiveMenu();
    // Without a menu repository, or when it returns no menu, the ring and the shortcuts are made
    // with no menu id.
    const std::optional<QUuid> menuId = menu ? std::optional<QUuid>(menu->id()) : std::nullopt;

    // A ring 1 that could not be stored was logged; the shortcuts are seeded all the same.
    std::ignore = rings.ensureDefaultRing(menuId);
    // Uses the list read at the top, before the menu and the ring were ensured.
    if (storedShortcuts.value().empty())
        return seedDefaults(context, menuId);
    return {};
}

base::Result<void, store::StoreError> DataSeeder::seedDefaults(store::ModelContext& context,
                                                               const std::optional<QUuid>& menuId)
{
    assertMainThread();
    for (const auto& shortcut : makeDefaultShortcuts(menuId, m_iconCache))
        context.insert(shortcut);

    auto settings = context.fetch<AppSettings>();
    if (!settings || settings.value().empty())
        context.insert(SettingsDefaults::makeRecord());

    // Writes the shortcuts and any new settings record in one save, whose result is the caller's
    // result.
    return context.save();
}

} // namespace quorbi
