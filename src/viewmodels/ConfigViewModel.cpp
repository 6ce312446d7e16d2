/*
 * Holds the state behind the configuration page and carries its edits to the store. Loading reads
 * the active menu first, then keeps the rings and shortcuts that belong to it and repairs the ring
 * selection. Ring edits follow one path: change and save the records, mirror ring 1 into the
 * settings where its values changed, load again, then announce the change to this object's
 * listeners and to the rest of the program. Catalogue queries combine the discovered applications
 * with the current search, category, sorting and loaded shortcuts. State is changed through
 * setters that emit signals, and the work belongs on the main thread.
 */
#include "viewmodels/ConfigViewModel.h"

#include "model/MainThread.h"
#include "model/MenuRepository.h"
#include "model/ProgramNotifications.h"
#include "model/RingRepository.h"
#include "model/SavedFileRepository.h"
#include "model/SavedTerminalCommandRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/workspace/AppResolver.h"
#include "services/AppDiscoveryService.h"
#include "services/CatalogueOrder.h"
#include "services/DesktopIconProvider.h"
#include "services/FileDiscoveryService.h"
#include "services/FolderDiscoveryService.h"
#include "services/TerminalLaunchService.h"
#include "shared/drag/DraggableApp.h"
#include "viewmodels/ApplicationCategory.h"
#include "viewmodels/SettingsNavigationContext.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace quorbi {

// The repositories log every failed write under "database", and the lists are read again after
// each change, so a failure leaves the page showing what the store holds: the results of those
// writes are dropped on purpose here.

ConfigViewModel::Desktop ConfigViewModel::Desktop::of(const std::shared_ptr<const DesktopIconProvider>& provider)
{
    // `provider` must not be null: it is dereferenced straight away. The entries become an object
    // of their own, while the icons and the resolver stay parts of the provider.
    Desktop desktop;
    desktop.desktopEntries = std::make_shared<const workspace::DesktopEntries>(provider->resolver().entries());
    // The provider keeps its icons and resolver alive; these share its lifetime.
    desktop.icons = std::shared_ptr<const workspace::Icons>(provider, &provider->icons());
    desktop.iconProvider = provider;
    desktop.resolver = std::shared_ptr<const workspace::AppResolver>(provider, &provider->resolver());
    return desktop;
}

ConfigViewModel::ConfigViewModel(store::ModelContext& modelContext, SettingsNavigationContext& navigationContext,
                                 Desktop desktop, IconDataCacheEvicting& iconCache,
                                 SavedFileRepositoryProtocol* savedFileRepository,
                                 SavedTerminalCommandRepositoryProtocol* savedTerminalCommandRepository,
                                 QObject* parent)
    : QObject(parent)
    , m_navigationContext(navigationContext)
{
    assertMainThread();
    m_appDiscoveryService = std::make_unique<AppDiscoveryService>(desktop.desktopEntries, desktop.icons);
    m_settingsRepository = std::make_unique<SettingsRepository>(modelContext);
    // The folder service takes the settings repository by reference, so that repository has to be
    // created first.
    m_folderDiscoveryService = std::make_unique<FolderDiscoveryService>(*m_settingsRepository, desktop.iconProvider);
    // A null repository argument means the model builds and owns one. The file repository needs a
    // shortcut repository to work with, so that is created before it and kept in a member of its
    // own.
    if (!savedFileRepository) {
        m_ownShortcutRepositoryForFiles = std::make_unique<ShortcutRepository>(modelContext, iconCache);
        m_ownSavedFileRepository =
            std::make_unique<SavedFileRepository>(modelContext, *m_ownShortcutRepositoryForFiles);
        savedFileRepository = m_ownSavedFileRepository.get();
    }
    m_fileDiscoveryService = std::make_unique<FileDiscoveryService>(*savedFileRepository, desktop.iconProvider);
    m_terminalLaunchService = std::make_unique<TerminalLaunchService>(desktop.resolver);
    if (!savedTerminalCommandRepository) {
        m_ownSavedTerminalCommandRepository = std::make_unique<SavedTerminalCommandRepository>(modelContext);
        savedTerminalCommandRepository = m_ownSavedTerminalCommandRepository.get();
    }
    // This is a plain pointer for both cases. A repository passed in stays the caller's and must
    // outlive this model, since later fetches, additions and deletions go through it.
    m_savedTerminalCommandRepository = savedTerminalCommandRepository;
    m_shortcutRepository = std::make_unique<ShortcutRepository>(modelContext, iconCache);
    m_ringRepository = std::make_unique<RingRepository>(modelContext);
    m_menuRepository = std::make_unique<MenuRepository>(modelContext);

    // The first load comes after the repositories exist, because the loaders read through them.
    // Signals emitted during these calls reach no one who connects after construction.
    loadData();
    loadAppIconScale();
    loadWebsiteIconScale();
    loadFolderIconScale();
    loadFileIconScale();
    loadTerminalCommandIconScale();
    fetchSavedTerminalCommands();

    // The switch may be announced from inside a repository call that is still running; the
    // reload waits for the next event-loop turn, and never comes once the model is gone.
    notify::NotificationCenter::shared().observe(ProgramNotifications::activeMenuChanged, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Just the menu, its rings and its shortcuts are read again. The icon scales and
                // saved terminal commands keep their values until reloadConfiguration or their own
                // loaders run.
                loadData();
                emit changed();
            },
            Qt::QueuedConnection);
    });
}

// Defined here, where the service and repository types are complete, as destroying the unique_ptr
// members requires.
ConfigViewModel::~ConfigViewModel() = default;

// The value is stored before either signal goes out, so a handler already reads the new one. There
// is no comparison with the old value: setting the same value again still notifies, and a handler
// that sets the same property unconditionally would recurse without end.
#define QUORBI_CONFIG_SETTER(name, setter, Type)                                                                       \
    void ConfigViewModel::setter(Type value)                                                                           \
    {                                                                                                                  \
        assertMainThread();                                                                                            \
        m_##name = value;                                                                                              \
        emit name##Changed();                                                                                          \
        emit changed();                                                                                                \
    }
QUORBI_CONFIG_SETTER(searchText, setSearchText, const QString&)
QUORBI_CONFIG_SETTER(hideUsedApps, setHideUsedApps, bool)
QUORBI_CONFIG_SETTER(sortOption, setSortOption, SortOption)
QUORBI_CONFIG_SETTER(selectedCategory, setSelectedCategory, AppCategory)
QUORBI_CONFIG_SETTER(selectedRingIndex, setSelectedRingIndex, qint64)
QUORBI_CONFIG_SETTER(rings, setRings, const RingList&)
QUORBI_CONFIG_SETTER(shortcuts, setShortcuts, const ShortcutList&)
QUORBI_CONFIG_SETTER(activeMenu, setActiveMenu, const std::shared_ptr<Menu>&)
QUORBI_CONFIG_SETTER(appIconScale, setAppIconScale, double)
QUORBI_CONFIG_SETTER(websiteIconScale, setWebsiteIconScale, double)
QUORBI_CONFIG_SETTER(folderIconScale, setFolderIconScale, double)
QUORBI_CONFIG_SETTER(fileIconScale, setFileIconScale, double)
QUORBI_CONFIG_SETTER(terminalCommandIconScale, setTerminalCommandIconScale, double)
QUORBI_CONFIG_SETTER(savedTerminalCommands, setSavedTerminalCommands, const SavedTerminalCommandList&)
#undef QUORBI_CONFIG_SETTER

std::optional<QUuid> ConfigViewModel::activeMenuId() const
{
    // An empty result means no menu is loaded, which loadData takes as "do not filter by menu".
    return m_activeMenu ? std::optional<QUuid>(m_activeMenu->id()) : std::nullopt;
}

void ConfigViewModel::loadData()
{
    assertMainThread();
    // The setters below notify one at a time, so a listener can briefly see the new menu beside
    // the previous rings and shortcuts. The menu has to come first because its id filters both
    // lists.
    setActiveMenu(m_menuRepository->fetchActiveMenu());
    const std::optional<QUuid> menuId = activeMenuId();

    RingList rings;
    for (const auto& ring : m_ringRepository->fetchRings()) {
        // A ring with no stored flag counts as made by the user and stays in the list.
        if (ring->isAutoCreated().value_or(false))
            continue;
        // With an active menu, a ring that has no menu id is dropped too, since an empty optional
        // differs from a filled one. Without an active menu, the rings of all menus are kept.
        if (menuId && ring->menuId() != menuId)
            continue;
        rings.push_back(ring);
    }
    setRings(rings);

    ShortcutList shortcuts;
    // Shortcuts are filtered by menu alone, so those lying in an auto-created ring left out above
    // are still kept.
    for (const auto& shortcut : m_shortcutRepository->fetchAllShortcuts()) {
        if (menuId && shortcut->menuId() != menuId)
            continue;
        shortcuts.push_back(shortcut);
    }
    setShortcuts(shortcuts);

    // With no ring to choose from, the selected index stays as it was. The return also protects
    // the dereference of min_element below, which would be the end iterator for an empty list.
    if (m_rings.empty())
        return;
    const bool selectionExists = std::any_of(m_rings.begin(), m_rings.end(),
                                             [this](const auto& ring) { return ring->index() == m_selectedRingIndex; });
    if (!selectionExists) {
        // The lowest index is searched for, so the order in which the rings were fetched does not
        // matter. With rings 1 and 3 loaded and 2 selected, the selection moves to 1.
        const auto lowest = std::min_element(m_rings.begin(), m_rings.end(),
                                             [](const auto& a, const auto& b) { return a->index() < b->index(); });
        setSelectedRingIndex((*lowest)->index());
    }
}

void ConfigViewModel::reloadConfiguration()
{
    // The full reload repeats the reads done at construction. Each loader goes through a setter,
    // so listeners are notified even where nothing changed.
    loadData();
    loadAppIconScale();
    loadWebsiteIconScale();
    loadFolderIconScale();
    loadFileIconScale();
    loadTerminalCommandIconScale();
    fetchSavedTerminalCommands();
}

QSet<QString> ConfigViewModel::usedBundleIdentifiers() const
{
    QSet<QString> used;
    for (const auto& shortcut : m_shortcuts) {
        // Empty slots carry no identifier and are skipped. As the loaded list is the source, an
        // application used just in another menu does not count as used while a menu is active.
        if (const auto identifier = shortcut->bundleIdentifier())
            used.insert(*identifier);
    }
    return used;
}

std::vector<DiscoveredApp> ConfigViewModel::filteredApps() const
{
    // The service applies the search text and the hiding of used applications; category and order
    // are applied here to what it returns.
    std::vector<DiscoveredApp> apps =
        m_appDiscoveryService->filteredApps(m_searchText, m_hideUsedApps, usedBundleIdentifiers());
    if (m_selectedCategory != AppCategory::all) {
        // Worked out once per call, before the loop, because it reads the environment and filters
        // the data folders.
        const QStringList systemFolders = ApplicationCategory::systemApplicationFolders();
        std::erase_if(apps, [&](const DiscoveredApp& app) {
            // A path that is not a local file turns into an empty string here, which categoryOf
            // counts as external.
            return ApplicationCategory::categoryOf(app.appPath().toLocalFile(), systemFolders) != m_selectedCategory;
        });
    }
    const QCollator order = CatalogueOrder::collator();
    const bool reversed = m_sortOption == SortOption::nameReversed;
    std::stable_sort(apps.begin(), apps.end(), [&](const DiscoveredApp& a, const DiscoveredApp& b) {
        // Reversing the comparison, not the finished list, lets the stable sort keep applications
        // of equal name in the service's order both ways. Any sort option other than nameReversed
        // sorts ascending.
        const int comparison = order.compare(a.name(), b.name());
        return reversed ? comparison > 0 : comparison < 0;
    });
    return apps;
}

void ConfigViewModel::assignApp(const DraggableApp& app)
{
    assertMainThread();
    // This is a copy, so the slot is still known after the context is cleared below.
    const std::optional<PendingSlotAssignment> pending = m_navigationContext.pendingSlotAssignment();
    if (!pending)
        return;
    // One pick fills one slot, whatever happens to the save.
    m_navigationContext.setPendingSlotAssignment(std::nullopt);

    // A slot is identified by ring, position and menu together, since ring numbers repeat from
    // menu to menu. Two missing menu ids count as equal.
    const auto inSlot = [&pending](const std::shared_ptr<Shortcut>& shortcut) {
        return shortcut->ringIndex() == pending->ringIndex && shortcut->positionInRing() == pending->positionInRing
            && shortcut->menuId() == pending->menuId;
    };
    std::shared_ptr<Shortcut> shortcut;
    // The loaded list is tried first; the whole store is fetched just when it has no match.
    if (const auto found = std::find_if(m_shortcuts.begin(), m_shortcuts.end(), inSlot); found != m_shortcuts.end())
        shortcut = *found;
    if (!shortcut) {
        // The slot may belong to a menu other than the loaded one, or have been filled since the
        // last load: it must not get a second record.
        const ShortcutList all = m_shortcutRepository->fetchAllShortcuts();
        if (const auto found = std::find_if(all.begin(), all.end(), inSlot); found != all.end())
            shortcut = *found;
    }

    // An occupied slot keeps its record, with its id and place, and receives a new target. The
    // fields of the other kinds of target are emptied, so a slot that held a folder or a website
    // does not keep that beside the application.
    if (shortcut) {
        shortcut->setName(app.name());
        shortcut->setBundleIdentifier(app.bundleIdentifier());
        shortcut->setAppPath(app.appPath());
        shortcut->setFolderPath(std::nullopt);
        shortcut->setFilePath(std::nullopt);
        shortcut->setWebsiteURL(std::nullopt);
        shortcut->setPreferredBrowser(std::nullopt);
        shortcut->setIconData(app.iconData());
        shortcut->setIsSystemAction(false);
        shortcut->setTerminalCommand(std::nullopt);
        shortcut->setTerminalApp(std::nullopt);
        shortcut->setUpdatedAt(store::StoreDate::now());
    } else {
        // A new record takes its place from the pending assignment, including a missing menu id.
        // The other target fields are left at their defaults.
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = app.name();
        values.bundleIdentifier = app.bundleIdentifier();
        values.appPath = app.appPath();
        values.iconData = app.iconData();
        values.ringIndex = pending->ringIndex;
        values.positionInRing = pending->positionInRing;
        values.isSystemAction = false;
        values.menuId = pending->menuId;
        shortcut = Shortcut::create(values);
    }
    std::ignore = m_shortcutRepository->save(shortcut);
}

std::shared_ptr<Shortcut> ConfigViewModel::makePlaceholder(std::int64_t ringIndex, std::int64_t position,
                                                           const std::optional<QUuid>& menuId) const
{
    // The record has a place but no name or target, and it is not saved here: the caller hands it
    // to the repository.
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.ringIndex = ringIndex;
    values.positionInRing = position;
    values.isSystemAction = false;
    values.menuId = menuId;
    return Shortcut::create(values);
}

ShortcutList ConfigViewModel::shortcutsOfRing(const Ring& ring)
{
    ShortcutList kept;
    // The repository is asked by ring index alone, and every menu can have a ring 1. Without the
    // menu comparison, deleting or shrinking a ring would also remove shortcuts from the
    // same-numbered ring of another menu.
    for (const auto& shortcut : m_shortcutRepository->fetchShortcutsInRing(ring.index())) {
        if (shortcut->menuId() == ring.menuId())
            kept.push_back(shortcut);
    }
    return kept;
}

void ConfigViewModel::announceRingChange()
{
    // The signal serves this object's own listeners, the notification the rest of the program.
    // Callers load again first, so both find the new state here.
    emit changed();
    notify::NotificationCenter::shared().post(ProgramNotifications::ringConfigurationChanged);
}

void ConfigViewModel::addRing()
{
    assertMainThread();
    // The limit counts the loaded rings, so auto-created ones do not use it up.
    if (m_rings.size() >= maxUserRings)
        return;
    const std::shared_ptr<Menu> menu = m_menuRepository->fetchActiveMenu();
    const std::optional<QUuid> menuId = menu ? std::optional<QUuid>(menu->id()) : std::nullopt;

    Ring::Values values;
    values.id = QUuid::createUuid();
    values.maxCapacity = 8;
    values.isVisible = true;
    values.startAngle = 0.0;
    values.isAutoCreated = false;
    values.menuId = menuId;
    values.spacing = 1.0;
    values.scale = 1.0;
    if (m_rings.empty()) {
        // The first ring of a menu is ring 1, with ring 1's own geometry: the rest of the program
        // counts rings from 1 and never deletes ring 1.
        values.index = 1;
        values.radius = RingRepository::defaultRing1Radius;
    } else {
        // Counting on from the highest index avoids a clash where a deletion left a gap: rings 1
        // and 3 are followed by 4, not 2.
        const auto highest = std::max_element(m_rings.begin(), m_rings.end(),
                                              [](const auto& a, const auto& b) { return a->index() < b->index(); });
        values.index = (*highest)->index() + 1;
        // The radius grows by 80 for each index, so ring 2 gets 150 + 160 = 310 and ring 3 gets
        // 390.
        values.radius = 150.0 + 80.0 * static_cast<double>(values.index);
    }
    const auto ring = Ring::create(values);
    std::ignore = m_ringRepository->save(ring);
    // Every slot of a new ring gets a record at once: a capacity of 8 gives placeholders at
    // positions 0 to 7.
    for (std::int64_t position = 0; position < values.maxCapacity; ++position)
        std::ignore = m_shortcutRepository->save(makePlaceholder(values.index, position, menuId));

    loadData();
    // Selecting before the load would not hold, because loadData replaces an index it cannot find
    // among the loaded rings.
    setSelectedRingIndex(values.index);
    announceRingChange();
}

void ConfigViewModel::deleteRing(const std::shared_ptr<Ring>& ring)
{
    assertMainThread();
    // Ring 1 stays, as do any rings numbered below it; a null ring is ignored as well.
    if (!ring || ring->index() <= 1)
        return;
    const std::int64_t index = ring->index();
    // The shortcuts go before the ring, because finding them needs the ring's index and menu id.
    for (const auto& shortcut : shortcutsOfRing(*ring))
        std::ignore = m_shortcutRepository->remove(shortcut);
    std::ignore = m_ringRepository->remove(ring);

    loadData();
    // loadData has normally moved the selection off a deleted ring already. The index can still
    // match when no ring is left, or when the removal failed and the ring is still listed.
    if (m_selectedRingIndex == index)
        setSelectedRingIndex(1);
    announceRingChange();
}

void ConfigViewModel::updateRingCapacity(const std::shared_ptr<Ring>& ring, std::int64_t capacity)
{
    assertMainThread();
    if (!ring)
        return;
    // Read before the new value is set, since the comparison below decides between adding and
    // removing slots.
    const std::int64_t oldCapacity = ring->maxCapacity();
    ring->setMaxCapacity(capacity);
    ring->setUpdatedAt(store::StoreDate::now());
    std::ignore = m_ringRepository->save(ring);
    syncRing1Settings(*ring);

    if (capacity > oldCapacity) {
        // Records may already exist beyond the old capacity, and a second one must not land in the
        // same slot. Growing from 8 to 10 looks at positions 8 and 9 and fills those that are
        // free; gaps below 8 are left alone.
        std::set<std::int64_t> used;
        for (const auto& shortcut : shortcutsOfRing(*ring))
            used.insert(shortcut->positionInRing());
        for (std::int64_t position = oldCapacity; position < capacity; ++position) {
            if (!used.contains(position))
                std::ignore = m_shortcutRepository->save(makePlaceholder(ring->index(), position, ring->menuId()));
        }
    } else if (capacity < oldCapacity) {
        for (const auto& shortcut : shortcutsOfRing(*ring)) {
            // Positions count from 0, so shrinking from 8 to 6 removes 6 and 7 together with
            // whatever they hold. Growing again later brings back empty slots, not the old
            // shortcuts.
            if (shortcut->positionInRing() >= capacity)
                std::ignore = m_shortcutRepository->remove(shortcut);
        }
    }
    loadData();
    announceRingChange();
}

void ConfigViewModel::storeRingChange(const std::shared_ptr<Ring>& ring, const std::function<void(Ring&)>& change)
{
    assertMainThread();
    if (!ring)
        return;
    // The change is applied to the caller's ring object before it is stamped and saved.
    // syncRing1Settings reads the same object, so it has to come after this too. A null ring has
    // already returned without any notification.
    change(*ring);
    ring->setUpdatedAt(store::StoreDate::now());
    std::ignore = m_ringRepository->save(ring);
    syncRing1Settings(*ring);
    loadData();
    announceRingChange();
}

void ConfigViewModel::updateRingStartAngle(const std::shared_ptr<Ring>& ring, double startAngle)
{
    storeRingChange(ring, [startAngle](Ring& changed) { changed.setStartAngle(startAngle); });
}

void ConfigViewModel::updateRingSpacing(const std::shared_ptr<Ring>& ring, double spacing)
{
    storeRingChange(ring, [spacing](Ring& changed) { changed.setSpacing(spacing); });
}

void ConfigViewModel::updateRingScale(const std::shared_ptr<Ring>& ring, double scale)
{
    storeRingChange(ring, [scale](Ring& changed) { changed.setScale(scale); });
}

void ConfigViewModel::syncRing1Settings(const Ring& ring)
{
    assertMainThread();
    // The settings hold a copy of ring 1's geometry and no other ring's. Every edit of an existing
    // ring passes through here, so that copy follows the ring record.
    if (ring.index() != 1)
        return;
    // The settings object is edited in place, and saveSettings takes no argument: it stores the
    // object handed out here.
    const auto settings = m_settingsRepository->getSettings();
    settings->setRing1Radius(ring.radius());
    settings->setRing1MaxCapacity(ring.maxCapacity());
    settings->setRing1StartAngle(ring.startAngle());
    // Spacing and scale may be missing on a ring record; the settings then receive the neutral
    // 1.0.
    settings->setRing1Spacing(ring.spacing().value_or(1.0));
    settings->setRing1IsVisible(ring.isVisible());
    settings->setRing1Scale(ring.scale().value_or(1.0));
    settings->setUpdatedAt(store::StoreDate::now());
    std::ignore = m_settingsRepository->saveSettings();
}

// The five catalogue icon scales: the attribute of the same name, 1.0 when it holds none.
#define QUORBI_ICON_SCALE(name, Name)                                                                                  \
    void ConfigViewModel::load##Name()                                                                                 \
    {                                                                                                                  \
        set##Name(m_settingsRepository->getSettings()->name().value_or(1.0));                                          \
    }                                                                                                                  \
    void ConfigViewModel::update##Name(double scale)                                                                   \
    {                                                                                                                  \
        assertMainThread();                                                                                            \
        const auto settings = m_settingsRepository->getSettings();                                                     \
        settings->set##Name(scale);                                                                                    \
        settings->setUpdatedAt(store::StoreDate::now());                                                               \
        std::ignore = m_settingsRepository->saveSettings();                                                            \
        set##Name(scale);                                                                                              \
    }
// Updating writes the settings first and then sets the property from the same number, without
// reading the store again. No ring notification is posted, so just this object's listeners hear of
// a new scale.
QUORBI_ICON_SCALE(appIconScale, AppIconScale)
QUORBI_ICON_SCALE(websiteIconScale, WebsiteIconScale)
QUORBI_ICON_SCALE(folderIconScale, FolderIconScale)
QUORBI_ICON_SCALE(fileIconScale, FileIconScale)
QUORBI_ICON_SCALE(terminalCommandIconScale, TerminalCommandIconScale)
#undef QUORBI_ICON_SCALE

void ConfigViewModel::fetchSavedTerminalCommands()
{
    setSavedTerminalCommands(m_savedTerminalCommandRepository->fetchSavedTerminalCommands());
}

void ConfigViewModel::addSavedTerminalCommand(const QString& name, const QString& command,
                                              const std::optional<QString>& terminalApp,
                                              const std::optional<QByteArray>& iconData)
{
    assertMainThread();
    // Each addition gets an id of its own, and nothing here compares it with existing entries, so
    // adding the same name and command twice passes two separate records to the repository.
    std::ignore = m_savedTerminalCommandRepository->save(
        SavedTerminalCommand::create({QUuid::createUuid(), name, command, terminalApp, iconData}));
    fetchSavedTerminalCommands();
}

void ConfigViewModel::deleteSavedTerminalCommand(const std::shared_ptr<SavedTerminalCommand>& command)
{
    assertMainThread();
    // A null command removes nothing, but the list is still fetched again and its listeners are
    // notified.
    if (command)
        std::ignore = m_savedTerminalCommandRepository->remove(command);
    fetchSavedTerminalCommands();
}

} // namespace quorbi
