/*
 * Holds the data the ring shows and signals its changes. load() reads the repositories, narrows
 * rings and shortcuts to the active menu and passes the results through the setters. Each setter
 * stores its value before it emits, so a directly connected slot already reads the new one.
 */
#include "radial/RingContent.h"

#include "model/RingRepositoryProtocol.h"
#include "model/SettingsRepositoryProtocol.h"
#include "model/ShortcutRepositoryProtocol.h"

#include <algorithm>

namespace quorbi {

RingContent::RingContent(ShortcutRepositoryProtocol& shortcutRepository, RingRepositoryProtocol& ringRepository,
                         SettingsRepositoryProtocol& settingsRepository, MenuRepositoryProtocol* menuRepository)
    : m_shortcutRepository(shortcutRepository)
    , m_ringRepository(ringRepository)
    , m_settingsRepository(settingsRepository)
    , m_menuRepository(menuRepository)
{
}

void RingContent::load()
{
    // Read once and used for both calls, so rings and shortcuts are chosen for the same menu.
    const std::optional<QUuid> menuId = MenuContentSelection::activeMenuId(m_menuRepository);
    setRings(MenuContentSelection::visibleRings(m_ringRepository.fetchRings(), menuId));
    setShortcuts(MenuContentSelection::shortcuts(m_shortcutRepository.fetchAllShortcuts(), menuId));
    setSettings(m_settingsRepository.getSettings());
    // Set last, so listeners find rings, shortcuts and settings in place. A later load() emits
    // nothing here, as the flag is already true.
    setIsDataLoaded(true);
}

void RingContent::setShortcuts(ShortcutList shortcuts)
{
    m_shortcuts = std::move(shortcuts);
    emit shortcutsChanged();
}

void RingContent::setRings(RingList rings)
{
    m_rings = std::move(rings);
    emit ringsChanged();
}

void RingContent::setSettings(std::shared_ptr<AppSettings> settings)
{
    m_settings = std::move(settings);
    emit settingsChanged();
}

void RingContent::setIsDataLoaded(bool value)
{
    if (m_isDataLoaded == value)
        return;
    m_isDataLoaded = value;
    emit isDataLoadedChanged();
}

void RingContent::setCachedVisibleShortcuts(ShortcutList shortcuts)
{
    m_cachedVisibleShortcuts = std::move(shortcuts);
    emit cachedVisibleShortcutsChanged();
}

ShortcutList RingContent::visibleShortcuts(std::int64_t ringIndex) const
{
    ShortcutList shown;
    for (const auto& shortcut : m_cachedVisibleShortcuts) {
        if (shortcut->ringIndex() == ringIndex)
            shown.append(shortcut);
    }
    // Stable, so shortcuts sharing a position keep their cached order: positions 2, 0, 2 become 0,
    // first 2, second 2.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->positionInRing() < b->positionInRing(); });
    return shown;
}

} // namespace quorbi
