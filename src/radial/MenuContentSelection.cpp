/*
 * Filters stored rings and shortcuts down to those that belong with the active menu, whose id the
 * caller looks up first and passes in. Shortcuts are merely filtered, while rings must also be
 * reduced to one per index, which a map keyed by index does along with the sorting.
 */
#include "radial/MenuContentSelection.h"

#include "model/MenuRepositoryProtocol.h"

#include <map>

namespace quorbi {

std::optional<QUuid> MenuContentSelection::activeMenuId(MenuRepositoryProtocol* menuRepository)
{
    if (!menuRepository)
        return std::nullopt;
    const auto menu = menuRepository->fetchActiveMenu();
    if (!menu)
        return std::nullopt;
    return menu->id();
}

RingList MenuContentSelection::visibleRings(const std::vector<std::shared_ptr<Ring>>& allRings,
                                            const std::optional<QUuid>& activeMenuId)
{
    RingList result;
    if (!activeMenuId) {
        for (const auto& ring : allRings) {
            if (ring->isVisible())
                result.append(ring);
        }
        return result;
    }
    // The map's key order yields the ascending result, whatever order the rings came in.
    std::map<std::int64_t, std::shared_ptr<Ring>> byIndex;
    for (const auto& ring : allRings) {
        if (!ring->isVisible())
            continue;
        const std::optional<QUuid> menuId = ring->menuId();
        const bool ofActiveMenu = menuId == activeMenuId;
        // A ring of another menu stays only if it is marked as auto-created; an unset mark counts
        // as not.
        if (!ofActiveMenu && menuId && !ring->isAutoCreated().value_or(false))
            continue;
        // Say three rings share index 0, first one of no menu, then one of the active menu, then
        // an auto-created one of another menu: the first is inserted, the second replaces it and
        // the third is dropped. Of two rings of the active menu the later wins.
        auto [entry, inserted] = byIndex.try_emplace(ring->index(), ring);
        if (!inserted && ofActiveMenu)
            entry->second = ring;
    }
    for (const auto& [index, ring] : byIndex)
        result.append(ring);
    return result;
}

ShortcutList MenuContentSelection::shortcuts(const std::vector<std::shared_ptr<Shortcut>>& allShortcuts,
                                             const std::optional<QUuid>& activeMenuId)
{
    ShortcutList result;
    for (const auto& shortcut : allShortcuts) {
        if (!activeMenuId) {
            result.append(shortcut);
            continue;
        }
        const std::optional<QUuid> menuId = shortcut->menuId();
        if (!menuId || menuId == activeMenuId)
            result.append(shortcut);
    }
    return result;
}

} // namespace quorbi
