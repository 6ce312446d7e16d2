/*
 * Holds the state behind the ring: the rings and slots on show, the selected slot, the
 * running-apps filter, launches, drops and slot drags. loadData reads the repositories into
 * m_rings, m_shortcuts and m_settings, and applyRunningAppsFilter then derives the cached list
 * that visibleShortcuts serves to navigation and launching. Edits change the stored records, save
 * them and load again. A drag works on temporary positions instead and writes to the records when
 * it ends. Changes reach listeners through setters that emit a signal, and work that can wait is
 * posted to the scheduler. prepareForPresentation must run at each showing and hiding, as it sets
 * up the selection and clears what a showing leaves behind.
 */
#include "radial/RadialMenuViewModel.h"

#include "base/Scheduler.h"
#include "model/MenuRepositoryProtocol.h"
#include "model/ProgramNotifications.h"
#include "model/RingRepositoryProtocol.h"
#include "model/SettingsRepositoryProtocol.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/x11/RunningAppsSource.h"
#include "radial/AppCoordinating.h"
#include "radial/RingMetrics.h"
#include "radial/RingWindowHost.h"
#include "radial/RunningAppSlots.h"
#include "radial/SlotPlacement.h"
#include "services/AppLaunchServiceProtocol.h"
#include "services/BadgeMonitoring.h"
#include "services/IconCache.h"
#include "shared/AppLogger.h"
#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableFile.h"
#include "shared/drag/DraggableFolder.h"
#include "shared/drag/DraggableKey.h"
#include "shared/drag/DraggableShortcut.h"
#include "shared/drag/DraggableTerminalCommand.h"
#include "shared/drag/DraggableWebsite.h"

#include <QCollator>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <limits>
#include <tuple>

namespace quorbi {

// The repositories log every failed write under "database", and the ring reads its slots again
// after each change, so a failure leaves it showing what the store holds: the results of those
// writes are dropped on purpose here.

namespace {

using std::chrono::milliseconds;

// Logged by slotEditsAllowed each time it turns an edit down.
const char* const slotEditsIgnored = "Slot edits are ignored while the running-apps filter is on";

// Keeps an absent text apart from an empty one in the log: absent reads "nil", empty reads as
// nothing.
QString textOrNil(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("nil");
}

// Names in the order a person reading them expects, case aside; equal names keep their order.
template <typename T, typename NameOf> void sortByName(QList<T>& items, NameOf nameOf)
{
    // One collator serves the whole sort, so each comparison follows the same rules.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Just a negative result counts as "before". Two names that differ only in case give 0, so
    // neither precedes the other, which is the strict ordering std::stable_sort needs.
    std::stable_sort(items.begin(), items.end(),
                     [&](const T& a, const T& b) { return collator.compare(nameOf(a), nameOf(b)) < 0; });
}

// The place the record itself holds. During a drag the drawn place can differ, because the slide
// lives in m_temporaryPositions until endDrag copies it into the records.
SlotAddress storedSlot(const Shortcut& shortcut)
{
    return SlotAddress{shortcut.ringIndex(), shortcut.positionInRing()};
}

} // namespace

// Order matters in the body: the icon lookup must be usable before anything asks for icons, and
// leftover filter rings must be gone before loadData publishes the rings. The scheduler and the
// references are kept for the model's whole life, so they must outlive it.
RadialMenuViewModel::RadialMenuViewModel(ShortcutRepositoryProtocol& shortcutRepository,
                                         RingRepositoryProtocol& ringRepository,
                                         SettingsRepositoryProtocol& settingsRepository,
                                         AppLaunchServiceProtocol& appLaunchService,
                                         MenuRepositoryProtocol* menuRepository, base::Scheduler& scheduler,
                                         x11::RunningAppsSource* runningApps, IconLookup iconLookup, QObject* parent)
    : QObject(parent)
    , m_shortcutRepository(shortcutRepository)
    , m_ringRepository(ringRepository)
    , m_settingsRepository(settingsRepository)
    , m_appLaunchService(appLaunchService)
    , m_menuRepository(menuRepository)
    , m_scheduler(scheduler)
    , m_runningApps(runningApps)
    , m_iconLookup(std::move(iconLookup))
    , m_logger(AppLogger::makeAppLogger(logCategory))
{
    // An empty lookup is replaced here so that later code can call m_iconLookup without testing
    // it.
    if (!m_iconLookup)
        m_iconLookup = [](const QString& bundleIdentifier) { return IconCache::shared().iconData(bundleIdentifier); };

    // Each notification reloads once, after the poster has finished its own work.
    for (const QString& name : {ProgramNotifications::ringConfigurationChanged, ProgramNotifications::shortcutsChanged,
                                ProgramNotifications::settingsChanged, ProgramNotifications::activeMenuChanged}) {
        // The model's own posts arrive here too: postLaunchKeyChange sends shortcutsChanged, so a
        // launch-key edit loads once directly and once more through this observer.
        notify::NotificationCenter::shared().observe(
            name, this, [this] { m_scheduler.schedule(milliseconds(0), this, [this] { loadData(); }); });
    }
    // The source already merges a burst of changes into one.
    if (m_runningApps) {
        // This path updates the set of running identifiers and nothing else; the filtered list is
        // rebuilt when applyRunningAppsFilter next runs.
        connect(m_runningApps, &x11::RunningAppsSource::applicationsChanged, this,
                [this] { m_scheduler.schedule(milliseconds(0), this, [this] { refreshRunningApps(); }); });
    }

    // A new model starts with the filter off, so rings made for the filter are left over from a
    // model or a run that ended while it was on; they would show under every menu.
    removeLeftoverAutoCreatedRings();
    // Read before the load, because applyRunningAppsFilter, the last step of loadData, tests slots
    // against this set when the filter is on.
    refreshRunningApps();
    loadData();
}

RadialMenuViewModel::~RadialMenuViewModel()
{
    // The observers capture this, so they must be gone before the object is.
    notify::NotificationCenter::shared().removeObservers(this);
}

void RadialMenuViewModel::setWindowHost(RingWindowHost* host)
{
    // The host may be null. Each use of m_host below tests it first, so the model also works
    // without a window.
    m_host = host;
}

void RadialMenuViewModel::setHotkeyManager(triggers::HotkeyManaging* hotkeyManager)
{
    m_hotkeyManager = hotkeyManager;
}

void RadialMenuViewModel::setBadgeMonitor(BadgeMonitoring* badgeMonitor)
{
    // May be null; showing and hiding the ring test it before they call it.
    m_badgeMonitor = badgeMonitor;
}

void RadialMenuViewModel::setOnCloseMenu(std::function<void()> onCloseMenu)
{
    // An empty function is allowed and makes closeMenu do nothing.
    m_onCloseMenu = std::move(onCloseMenu);
}

void RadialMenuViewModel::closeMenu()
{
    // Hands the closing to the callback and changes no state here. The state of a shown ring is
    // cleared in prepareForPresentation(false).
    if (m_onCloseMenu)
        m_onCloseMenu();
}

// ---- Published state ----

void RadialMenuViewModel::setShortcuts(ShortcutList shortcuts)
{
    // There is no equality test, unlike in most setters below. The list holds pointers to records
    // that edits change in place, so an old and a new list could compare equal although a slot has
    // moved or been renamed.
    m_shortcuts = std::move(shortcuts);
    emit shortcutsChanged();
}

void RadialMenuViewModel::setRings(RingList rings)
{
    // Signals on each call, for the same reason as setShortcuts: equal pointers do not mean equal
    // contents.
    m_rings = std::move(rings);
    emit ringsChanged();
}

void RadialMenuViewModel::setSettings(SettingsPointer settings)
{
    m_settings = std::move(settings);
    emit settingsChanged();
}

void RadialMenuViewModel::setIsAnimating(bool value)
{
    // An unchanged value sends no signal. prepareForPresentation relies on this pair of rules: it
    // sets false first so that the later true is a real change.
    if (m_isAnimating == value)
        return;
    m_isAnimating = value;
    emit isAnimatingChanged();
}

void RadialMenuViewModel::setActiveIndex(std::int64_t value)
{
    // The index counts entries of visibleShortcuts for the active ring, not positions in the ring.
    // It is not checked against the list here, so readers must check the range.
    if (m_activeIndex == value)
        return;
    m_activeIndex = value;
    emit activeIndexChanged();
}

void RadialMenuViewModel::setActiveRingIndex(std::int64_t value)
{
    // Leaves m_activeIndex alone; callers that change the ring choose a fitting index themselves
    // afterwards.
    if (m_activeRingIndex == value)
        return;
    m_activeRingIndex = value;
    emit activeRingIndexChanged();
}

void RadialMenuViewModel::setIsDataLoaded(bool value)
{
    if (m_isDataLoaded == value)
        return;
    m_isDataLoaded = value;
    emit isDataLoadedChanged();
}

void RadialMenuViewModel::setShowOnlyRunningApps(bool value)
{
    if (m_showOnlyRunningApps == value)
        return;
    m_showOnlyRunningApps = value;
    emit showOnlyRunningAppsChanged();
}

void RadialMenuViewModel::setCachedVisibleShortcuts(ShortcutList shortcuts)
{
    // Signals each time, as applyRunningAppsFilter may publish the same record pointers with
    // changed contents.
    m_cachedVisibleShortcuts = std::move(shortcuts);
    emit cachedVisibleShortcutsChanged();
}

void RadialMenuViewModel::setRunningAppBundleIds(QSet<QString> ids)
{
    // Sets compare by content, so a change among the applications that leaves the identifiers the
    // same causes no signal.
    if (m_runningAppBundleIds == ids)
        return;
    m_runningAppBundleIds = std::move(ids);
    emit runningAppBundleIdsChanged();
}

void RadialMenuViewModel::setIsTogglingFilter(bool value)
{
    if (m_isTogglingFilter == value)
        return;
    m_isTogglingFilter = value;
    emit isTogglingFilterChanged();
}

void RadialMenuViewModel::setBadges(BadgeMap badges)
{
    // updateVisibleBadges reads m_badges, so the new map has to be stored before that runs.
    m_badges = std::move(badges);
    emit badgesChanged();
}

void RadialMenuViewModel::setRunningAppsWithBadges(RunningAppList apps)
{
    m_runningAppsWithBadges = std::move(apps);
    emit runningAppsWithBadgesChanged();
}

void RadialMenuViewModel::setLaunchingShortcutId(const OptionalUuid& id)
{
    if (m_launchingShortcutId == id)
        return;
    m_launchingShortcutId = id;
    emit launchingShortcutIdChanged();
}

void RadialMenuViewModel::setIsEditMode(bool value)
{
    if (m_isEditMode == value)
        return;
    m_isEditMode = value;
    emit isEditModeChanged();
}

void RadialMenuViewModel::setLongPressProgress(double progress)
{
    if (m_longPressProgress == progress)
        return;
    m_longPressProgress = progress;
    emit longPressProgressChanged();
}

void RadialMenuViewModel::setLongPressShortcutId(const OptionalUuid& id)
{
    if (m_longPressShortcutId == id)
        return;
    m_longPressShortcutId = id;
    emit longPressShortcutIdChanged();
}

void RadialMenuViewModel::setDraggedShortcut(ShortcutPointer shortcut)
{
    // Compares the pointer, not the contents: a freshly loaded record for the same slot counts as
    // a change.
    if (m_draggedShortcut == shortcut)
        return;
    m_draggedShortcut = std::move(shortcut);
    emit draggedShortcutChanged();
}

void RadialMenuViewModel::setDragHoverPosition(const OptionalSlotAddress& position)
{
    if (m_dragHoverPosition == position)
        return;
    m_dragHoverPosition = position;
    emit dragHoverPositionChanged();
}

void RadialMenuViewModel::setTemporaryPositions(TemporaryPositions positions)
{
    if (m_temporaryPositions == positions)
        return;
    m_temporaryPositions = std::move(positions);
    emit temporaryPositionsChanged();
}

void RadialMenuViewModel::setDragOffset(const QSizeF& offset)
{
    // QSizeF compares approximately, so an offset that differs by no more than rounding is dropped
    // without a signal.
    if (m_dragOffset == offset)
        return;
    m_dragOffset = offset;
    emit dragOffsetChanged();
}

void RadialMenuViewModel::setHoveredShortcutName(const OptionalText& name)
{
    if (m_hoveredShortcutName == name)
        return;
    m_hoveredShortcutName = name;
    emit hoveredShortcutNameChanged();
}

void RadialMenuViewModel::setIsMenuAnimationComplete(bool value)
{
    if (m_isMenuAnimationComplete == value)
        return;
    m_isMenuAnimationComplete = value;
    emit isMenuAnimationCompleteChanged();
}

// ---- Loading ----

void RadialMenuViewModel::loadData()
{
    // The menu is looked up once and used for both rings and shortcuts, so the two lists belong to
    // the same menu even if the active menu changes soon after.
    const std::optional<QUuid> menuId = MenuContentSelection::activeMenuId(m_menuRepository);
    // Each setter signals at once, so a directly connected listener of ringsChanged still finds
    // the old shortcuts and the old cached list.
    setRings(MenuContentSelection::visibleRings(m_ringRepository.fetchRings(), menuId));
    setShortcuts(MenuContentSelection::shortcuts(m_shortcutRepository.fetchAllShortcuts(), menuId));
    setSettings(m_settingsRepository.getSettings());
    setIsDataLoaded(true);
    // Must come last: it builds the cached list from the shortcuts just set and, with the filter
    // on, replaces the rings set above by ones that include the filter's own.
    applyRunningAppsFilter();
}

void RadialMenuViewModel::applyShortcuts(const ShortcutList& shortcuts)
{
    // Looks at nothing but the list's size: eight entries select index 6, any other size selects
    // index 0. Index 6 is in range in the first case, and 0 is also the value for an empty list.
    setActiveIndex(shortcuts.size() == 8 ? 6 : 0);
}

void RadialMenuViewModel::removeLeftoverAutoCreatedRings()
{
    // A ring without the auto-created mark counts as one the user made and does not cause a
    // delete.
    const auto rings = m_ringRepository.fetchRings();
    const bool anyLeft =
        std::any_of(rings.begin(), rings.end(), [](const auto& ring) { return ring->isAutoCreated().value_or(false); });
    // The repository is asked to delete when there is something to delete, so a normal start makes
    // no write.
    if (anyLeft)
        std::ignore = m_ringRepository.deleteAutoCreatedRings();
}

// ---- Running applications and badges ----

QSet<QString> RadialMenuViewModel::readRunningAppBundleIds() const
{
    // Collects identifiers into a set, so several running entries of one application count once.
    // Entries that are not regular or have no identifier are left out, since no slot could be
    // matched to them.
    QSet<QString> ids;
    // Without a source the set is empty, and with the filter on no stored slot then counts as
    // running.
    if (!m_runningApps)
        return ids;
    for (const auto& app : m_runningApps->runningApplications()) {
        if (app.isRegular && app.bundleIdentifier)
            ids.insert(*app.bundleIdentifier);
    }
    return ids;
}

void RadialMenuViewModel::refreshRunningApps()
{
    // Updates the set alone. A caller that wants the filtered slots to follow must call
    // applyRunningAppsFilter afterwards, as prepareForPresentation does.
    setRunningAppBundleIds(readRunningAppBundleIds());
}

void RadialMenuViewModel::refreshRunningAppsInBackground()
{
    // The source keeps its list current on its own, so reading it is cheap; it is only read on
    // a later turn so that showing the ring does not wait for it.
    m_scheduler.schedule(milliseconds(0), this, [this] { refreshRunningApps(); });
}

void RadialMenuViewModel::updateVisibleBadges()
{
    // Gathers the applications that have a stored slot, because those are left out below. The list
    // built here is for running applications that have a badge but no slot of their own. It reads
    // m_shortcuts, so a temporary entry of the filter does not count as a slot.
    QSet<QString> shown;
    for (const auto& shortcut : m_shortcuts) {
        if (const auto id = shortcut->bundleIdentifier())
            shown.insert(*id);
    }
    const QList<x11::RunningApplication> running =
        m_runningApps ? m_runningApps->runningApplications() : QList<x11::RunningApplication>();

    RunningAppList apps;
    // The badges come from a hash, whose order means nothing; the sort at the end gives the list
    // its order.
    for (auto badge = m_badges.cbegin(); badge != m_badges.cend(); ++badge) {
        const QString& id = badge.key();
        if (shown.contains(id))
            continue;
        const auto app = std::find_if(running.begin(), running.end(),
                                      [&](const x11::RunningApplication& a) { return a.bundleIdentifier == id; });
        // A badge whose application is not running, or is not a regular one, has nothing to show
        // it on.
        if (app == running.end() || !app->isRegular)
            continue;
        std::optional<QImage> icon;
        if (const auto data = m_iconLookup(id)) {
            QImage image = QImage::fromData(*data);
            // Data that QImage cannot decode gives a null image; the entry then goes in without an
            // icon instead of with an empty picture.
            if (!image.isNull())
                icon = std::move(image);
        }
        // The identifier also stands in for the name when the application reports none.
        apps.append(RunningApp(id, id, app->localizedName.value_or(id), std::move(icon), badge.value()));
    }
    sortByName(apps, [](const RunningApp& app) { return app.name(); });
    setRunningAppsWithBadges(std::move(apps));
}

void RadialMenuViewModel::didReceiveBadgeUpdate(const QHash<QString, BadgeInfo>& badges)
{
    // Stored first, since updateVisibleBadges works from m_badges and not from the argument.
    setBadges(badges);
    updateVisibleBadges();
}

// ---- Launching ----

void RadialMenuViewModel::launchShortcut(const Shortcut& shortcut)
{
    // Hiding the ring can replace the shown list (and the running-app entries in it) while
    // this runs; keep the record alive to the end.
    const std::shared_ptr<const store::ModelObject> keepAlive = shortcut.weak_from_this().lock();
    // Copied, because the messages at the end are written after the ring has been closed.
    const QString name = shortcut.name();
    m_logger.info("Launching shortcut: %s", name);

    // These three values together let the next showing find this slot again. A slot without a
    // bundle identifier, such as one for a folder, leaves the first one unset, and
    // prepareForPresentation then uses the default selection.
    m_lastSelectedBundleId = shortcut.bundleIdentifier();
    m_lastSelectedRingIndex = shortcut.ringIndex();
    m_lastSelectedPositionInRing = shortcut.positionInRing();

    // Ties both timers below to this launch. If launch 1 is followed by launch 2 before its delay
    // ends, the first timer compares 1 with 2 and does nothing. cancelLaunchMarker raises the
    // number for the same effect.
    const std::uint64_t generation = ++m_launchGeneration;
    const QUuid id = shortcut.id();
    m_scheduler.schedule(milliseconds(launchMarkDelayMs), this, [this, generation, id] {
        if (generation != m_launchGeneration)
            return;
        // Set after a delay and cleared by a second timer that starts from here, so the mark stays
        // for launchMarkDurationMs and not for the difference of two delays.
        setLaunchingShortcutId(id);
        m_scheduler.schedule(milliseconds(launchMarkDurationMs), this, [this, generation] {
            if (generation == m_launchGeneration)
                setLaunchingShortcutId(std::nullopt);
        });
    });

    // The ring is asked to close before the service is called, so it closes even when the launch
    // then fails.
    if (m_onCloseMenu)
        m_onCloseMenu();

    // The first target present decides, in the order command, folder, file, and the rest goes to
    // launchApp with the whole record. A record holding both a command and a folder runs the
    // command. Presence is what counts: an empty text that is set still takes its branch.
    if (const auto command = shortcut.terminalCommand()) {
        if (m_appLaunchService.runTerminalCommand(*command, shortcut.terminalApp()))
            m_logger.info("Successfully ran terminal command: %s", name);
        else
            m_logger.error("Failed to run terminal command: %s", name);
    } else if (const auto folder = shortcut.folderPath()) {
        if (m_appLaunchService.openFolder(*folder))
            m_logger.info("Successfully revealed folder: %s", name);
        else
            m_logger.error("Failed to reveal folder: %s", name);
    } else if (const auto file = shortcut.filePath()) {
        if (m_appLaunchService.openFile(*file))
            m_logger.info("Successfully opened file: %s", name);
        else
            m_logger.error("Failed to open file: %s", name);
    } else if (!m_appLaunchService.launchApp(shortcut)) {
        // launchApp receives the record itself, so websites and applications both end up here.
        m_logger.error("Failed to launch: %s", name);
    }
}

void RadialMenuViewModel::cancelLaunchMarker()
{
    // Makes pending timers stale but leaves a mark already shown. Since the timer that would have
    // removed it is now stale too, the caller has to clear m_launchingShortcutId, as the hiding
    // branch of prepareForPresentation does.
    ++m_launchGeneration;
}

bool RadialMenuViewModel::navigationEnabled() const
{
    // Navigation is on unless settings are loaded and say false, so keys and the wheel work before
    // the first load as well.
    return !(m_settings && m_settings->navigationEnabled() == false);
}

void RadialMenuViewModel::launchActiveShortcut()
{
    if (!navigationEnabled())
        return;
    // Sorted by position without gaps: with slots at positions 0, 2 and 5, active index 2 means
    // the slot at position 5.
    const ShortcutList shown = visibleShortcuts(m_activeRingIndex);
    if (shown.isEmpty()) {
        m_logger.error("No shortcuts available in ring %ld", m_activeRingIndex);
        return;
    }
    // The index can be left over from a longer list, since replacing the cached list does not
    // adjust it. In that case nothing is launched; the selection goes back to the first slot and
    // the next call works from there.
    if (m_activeIndex < 0 || m_activeIndex >= shown.size()) {
        m_logger.error("Active index out of bounds: %ld, ring has %ld shortcuts. Resetting to 0.", m_activeIndex,
                       shown.size());
        setActiveIndex(0);
        return;
    }
    // Keeps a pointer of its own, because launchShortcut closes the ring and that can replace the
    // lists.
    const ShortcutPointer chosen = shown.at(m_activeIndex);
    launchShortcut(*chosen);
}

// ---- Selection and navigation ----

std::optional<std::int64_t> RadialMenuViewModel::nextRingWithShortcuts(std::int64_t currentRingIndex,
                                                                       bool reverse) const
{
    // Hidden rings are dropped and the rest sorted by index, because m_rings is kept in the order
    // the repository gave and "next" means next by index.
    RingList visible;
    for (const auto& ring : m_rings) {
        if (ring->isVisible())
            visible.append(ring);
    }
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a->index() < b->index(); });
    const qsizetype count = visible.size();
    if (count == 0)
        return std::nullopt;
    const auto current = std::find_if(visible.begin(), visible.end(),
                                      [&](const auto& ring) { return ring->index() == currentRingIndex; });
    if (current == visible.end())
        return visible.first()->index();
    // The place in the sorted list is what wraps round, not the ring's index, so gaps between ring
    // indexes do no harm.
    const qsizetype p = current - visible.begin();
    // Walks once round the list. With three rings and p = 0, going back gives (0 - 1 + 3) % 3 = 2,
    // then 1, then 0. Adding count keeps the left side from going negative, and the last turn
    // meets the current ring, which the test below excludes.
    for (qsizetype k = 1; k <= count; ++k) {
        const qsizetype candidate = reverse ? (p - k + count) % count : (p + k) % count;
        const std::int64_t index = visible.at(candidate)->index();
        if (index != currentRingIndex && !visibleShortcuts(index).isEmpty())
            return index;
    }
    // No other ring has a slot to select; step then wraps round inside the current ring.
    return std::nullopt;
}

void RadialMenuViewModel::step(bool forward)
{
    // Moves one entry within the ring and crosses to a neighbouring ring at either end. Both
    // callers return early when the active ring is empty, so count is at least 1 here.
    const qsizetype count = visibleShortcuts(m_activeRingIndex).size();
    if (forward) {
        // With three entries and active index 2, 3 < 3 fails and the move goes on to the next
        // ring.
        if (m_activeIndex + 1 < count) {
            setActiveIndex(m_activeIndex + 1);
            return;
        }
        // With no other ring to go to, the ring index stays and the 0 below wraps to the start of
        // the same ring.
        if (const auto next = nextRingWithShortcuts(m_activeRingIndex, false))
            setActiveRingIndex(*next);
        setActiveIndex(0);
        return;
    }
    if (m_activeIndex - 1 >= 0) {
        setActiveIndex(m_activeIndex - 1);
        return;
    }
    if (const auto previous = nextRingWithShortcuts(m_activeRingIndex, true)) {
        setActiveRingIndex(*previous);
        // Going back enters a ring at its last entry. The lower bound of 0 covers an empty ring,
        // which nextRingWithShortcuts can return when the current ring is not among the visible
        // ones; size - 1 would be -1 there.
        setActiveIndex(std::max<qsizetype>(visibleShortcuts(*previous).size() - 1, 0));
    } else {
        // A single ring wraps from its first entry to its last.
        setActiveIndex(count - 1);
    }
}

void RadialMenuViewModel::navigateWithScroll(double delta)
{
    if (!navigationEnabled())
        return;
    // step relies on a non-empty ring, so the empty case ends here.
    if (visibleShortcuts(m_activeRingIndex).isEmpty()) {
        m_logger.debug("No shortcuts available for scroll navigation in ring %ld", m_activeRingIndex);
        return;
    }
    // Not a number counts as no movement.
    if (!(delta > 0.0) && !(delta < 0.0))
        return;
    // The sign alone is used: a large delta moves one entry, as a small one does.
    bool forward = delta > 0.0;
    // Affects the wheel only; arrow keys keep their direction whatever this setting says.
    if (m_settings && m_settings->reverseScrollDirection())
        forward = !forward;
    step(forward);
}

void RadialMenuViewModel::navigateWithArrowKey(ArrowKeyDirection direction)
{
    if (!navigationEnabled())
        return;
    if (visibleShortcuts(m_activeRingIndex).isEmpty()) {
        m_logger.debug("No shortcuts available for arrow key navigation in ring %ld", m_activeRingIndex);
        return;
    }
    // Any direction other than clockwise steps back.
    step(direction == ArrowKeyDirection::clockwise);
}

// ---- Presentation ----

void RadialMenuViewModel::prepareForPresentation(bool isShown)
{
    // The hiding branch undoes what a showing can leave behind: monitoring, edit mode, an open
    // drag, the filter, the launch mark and the animation flags. It returns before any of the
    // set-up below.
    if (!isShown) {
        if (m_badgeMonitor)
            m_badgeMonitor->stopMonitoring();
        // exitEditMode also ends a drag in progress and tells the host, so it is called rather
        // than just clearing the flag.
        if (m_isEditMode)
            exitEditMode();
        // The next showing must not draw slots at the places of an abandoned drag.
        if (m_draggedShortcut)
            cancelDrag();
        if (m_showOnlyRunningApps) {
            // Cleared before restoreBaseMenu, which restores the rings and slots but does not
            // touch the flag.
            setShowOnlyRunningApps(false);
            // The filter's rings would otherwise show under every menu until it is next used.
            restoreBaseMenu();
        }
        setIsMenuAnimationComplete(false);
        // Stale timers cannot remove the mark any more, so it is cleared directly on the next
        // line.
        cancelLaunchMarker();
        setLaunchingShortcutId(std::nullopt);
        setIsAnimating(false);
        return;
    }

    // The filter is turned on for this showing when the settings ask for it; the hiding branch
    // turns it off again.
    if (m_settings && m_settings->openAtActiveApps().value_or(false)) {
        setShowOnlyRunningApps(true);
        // Read at once and not on a later turn, because the filter pass just below needs the
        // current set to decide which slots stay.
        refreshRunningApps();
    }
    // Needed with the filter off too: it then copies the stored shortcuts into the cached list
    // that the selection below is worked out from.
    applyRunningAppsFilter();

    // Posted so that the ring can appear first. The badge monitor is tested when the work runs,
    // not when it is posted.
    m_scheduler.schedule(milliseconds(0), this, [this] {
        refreshRunningAppsInBackground();
        if (m_badgeMonitor)
            m_badgeMonitor->checkBadges();
    });

    if (m_rings.isEmpty()) {
        setActiveRingIndex(0);
        m_logger.error("No rings available, defaulting activeRingIndex to 0");
    } else {
        setActiveRingIndex(m_rings.first()->index());
    }
    ShortcutList shown = visibleShortcuts(m_activeRingIndex);
    // The first ring may hold nothing while others do. The selection then goes to the lowest ring
    // index that any stored shortcut has: with slots in rings 2 and 1, that is ring 1.
    if (shown.isEmpty() && !m_shortcuts.isEmpty()) {
        // Starts at the largest value so that the first shortcut replaces it; the list is known
        // not to be empty here.
        std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
        for (const auto& shortcut : m_shortcuts)
            smallest = std::min(smallest, shortcut->ringIndex());
        setActiveRingIndex(smallest);
        shown = visibleShortcuts(smallest);
    }

    // All three parts of the last launch are needed, so a launch of a slot without a bundle
    // identifier does not bring back an older selection.
    const bool restore = m_settings && m_settings->openAtLastSelection() && m_lastSelectedBundleId
        && m_lastSelectedRingIndex && m_lastSelectedPositionInRing;
    if (restore) {
        // The application must still be at the same ring and position. If the slot was moved or
        // given to another application since, the default selection is used.
        const auto last = std::find_if(m_shortcuts.begin(), m_shortcuts.end(), [&](const ShortcutPointer& s) {
            return s->bundleIdentifier() == m_lastSelectedBundleId && s->ringIndex() == *m_lastSelectedRingIndex
                && s->positionInRing() == *m_lastSelectedPositionInRing;
        });
        if (last != m_shortcuts.end()) {
            setActiveRingIndex((*last)->ringIndex());
            // The active index counts visible entries, so the slot has to be looked up again in
            // the sorted list of its ring; its stored position would be wrong if the ring has
            // gaps.
            shown = visibleShortcuts(m_activeRingIndex);
            // The slot itself, not the first one of the same application: a ring may hold it twice.
            const QUuid lastId = (*last)->id();
            const auto match = std::find_if(shown.begin(), shown.end(),
                                            [&](const ShortcutPointer& s) { return s->id() == lastId; });
            if (match != shown.end()) {
                setActiveIndex(match - shown.begin());
                m_logger.info("Restored last selection: '%s' (ring: %ld, array index: %ld)", (*last)->name(),
                              m_activeRingIndex, m_activeIndex);
            }
        } else {
            m_logger.debug("Could not find last selected shortcut, using default position");
            applyShortcuts(shown);
        }
    } else {
        applyShortcuts(shown);
    }

    // Both flags go to false first. The setters ignore equal values, so without this a second
    // showing could pass by without the signals that the timers below are meant to cause.
    setIsAnimating(false);
    setIsMenuAnimationComplete(false);
    m_scheduler.schedule(milliseconds(animationStartDelayMs), this, [this] { setIsAnimating(true); });
    m_scheduler.schedule(milliseconds(animationCompleteDelayMs), this, [this] { setIsMenuAnimationComplete(true); });
}

// ---- Running-apps filter ----

ShortcutList RadialMenuViewModel::visibleShortcuts(std::int64_t ringIndex) const
{
    // Reads the cached list and not m_shortcuts, so with the filter on it gives the running
    // applications' entries. Both m_activeIndex and the restored selection count entries of this
    // sorted result.
    ShortcutList shown;
    for (const auto& shortcut : m_cachedVisibleShortcuts) {
        if (shortcut->ringIndex() == ringIndex)
            shown.append(shortcut);
    }
    // Records that share a position keep their order in the cached list, so the index of each
    // stays the same between calls.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->positionInRing() < b->positionInRing(); });
    return shown;
}

QList<x11::RunningApplication> RadialMenuViewModel::sortRunningApps() const
{
    // Finds the running applications that have no stored slot; applyRunningAppsFilter gives them
    // temporary ones.
    QSet<QString> configured;
    for (const auto& shortcut : m_shortcuts) {
        if (const auto id = shortcut->bundleIdentifier())
            configured.insert(*id);
    }
    QList<x11::RunningApplication> kept;
    if (m_runningApps) {
        for (const auto& app : m_runningApps->runningApplications()) {
            // Each entry kept has an identifier. applyRunningAppsFilter depends on that when it
            // reads the identifier without a test.
            if (app.bundleIdentifier && app.isRegular && !configured.contains(*app.bundleIdentifier))
                kept.append(app);
        }
    }
    // Applications without a name sort as empty text and so come first.
    sortByName(kept, [](const x11::RunningApplication& app) { return app.localizedName.value_or(QString()); });
    return kept;
}

void RadialMenuViewModel::applyRunningAppsFilter()
{
    // With the filter off the cached list is the stored list, and rings and host are left as they
    // are.
    if (!m_showOnlyRunningApps) {
        setCachedVisibleShortcuts(m_shortcuts);
        return;
    }

    // Stored slots of running applications stay at their own places; the others are filled in
    // around them.
    ShortcutList configured;
    for (const auto& shortcut : m_shortcuts) {
        const auto id = shortcut->bundleIdentifier();
        if (id && m_runningAppBundleIds.contains(*id))
            configured.append(shortcut);
    }
    const QList<x11::RunningApplication> unconfigured = sortRunningApps();
    const std::int64_t total = configured.size() + unconfigured.size();
    // Division rounded up, with at least one ring and then one spare. With 8 per ring, 17 entries
    // give (17 + 7) / 8 = 3 and so 4 rings, while no entries give 0, raised to 1, and so 2 rings.
    const std::int64_t ringCount = std::max<std::int64_t>(1, (total + runningAppsPerRing - 1) / runningAppsPerRing) + 1;
    // Asked for before fetchRings, so that the list read below can include the filter's rings.
    std::ignore = m_ringRepository.ensureAutoCreatedRings(ringCount);

    const std::optional<QUuid> menuId = MenuContentSelection::activeMenuId(m_menuRepository);
    RingList rings;
    for (const auto& ring : m_ringRepository.fetchRings()) {
        if (!ring->isVisible())
            continue;
        // With an active menu, its own rings and the filter's rings are kept. With no active menu,
        // every visible ring is.
        if (!menuId || ring->menuId() == menuId || ring->isAutoCreated().value_or(false))
            rings.append(ring);
    }
    // A copy goes out here because rings is sorted below for the placement, while m_rings keeps
    // the repository's order.
    setRings(rings);
    if (m_host) {
        // The host gets the new rings before it is asked to resize to them.
        m_host->setCachedVisibleRings(m_rings);
        m_host->resizeToFitRings();
    }

    std::stable_sort(rings.begin(), rings.end(), [](const auto& a, const auto& b) { return a->index() < b->index(); });
    // One place for each application, matched by index in the loop below. The stored slots are
    // passed in as already taken. The result may be shorter than the list of applications.
    const std::vector<SlotAddress> places = RunningAppSlots::distributeSlots(
        unconfigured.size(), std::vector<std::shared_ptr<Shortcut>>(configured.begin(), configured.end()),
        std::vector<std::shared_ptr<Ring>>(rings.begin(), rings.end()));

    ShortcutList shown = configured;
    QList<IconRequest> icons;
    for (qsizetype i = 0; i < unconfigured.size(); ++i) {
        // No place is left for this application or the ones after it. The count of icons equals
        // the count of entries made so far: with 5 applications and 3 places, the message says 3
        // of 5.
        if (static_cast<std::size_t>(i) >= places.size()) {
            AppLogger::app().error(
                "Not enough available slots for all unconfigured running apps. Showing %ld of %ld unconfigured apps.",
                icons.size(), unconfigured.size());
            break;
        }
        const x11::RunningApplication& app = unconfigured.at(i);
        const QString bundleIdentifier = *app.bundleIdentifier;
        Shortcut::Values values;
        // A new id on each run. Icon requests from an earlier run therefore match no entry in the
        // new list and change nothing.
        values.id = QUuid::createUuid();
        // Falls back to the identifier when the name is missing or empty, so each entry has a text
        // to show.
        values.name = app.localizedName && !app.localizedName->isEmpty() ? *app.localizedName : bundleIdentifier;
        values.bundleIdentifier = bundleIdentifier;
        values.ringIndex = places.at(static_cast<std::size_t>(i)).ringIndex;
        values.positionInRing = places.at(static_cast<std::size_t>(i)).positionInRing;
        values.isSystemAction = false;
        // These entries are added to the shown list alone. They are not saved and are not in
        // m_shortcuts, so occupant and the drag code do not see them.
        shown.append(Shortcut::create(values));
        icons.append(IconRequest{values.id, bundleIdentifier});
    }
    setCachedVisibleShortcuts(std::move(shown));

    // Posted after the list is published, so the entries appear first and their icons follow.
    if (!icons.isEmpty()) {
        m_scheduler.schedule(milliseconds(0), this,
                             [this, icons = std::move(icons)] { loadRunningAppIcons(icons, 0); });
    }
}

void RadialMenuViewModel::loadRunningAppIcons(QList<IconRequest> requests, qsizetype next)
{
    // Ends the chain: the call after the last request finds nothing left and posts no more.
    if (next >= requests.size())
        return;
    // A reference into requests, good until the list is moved into the next call below; it must
    // not be used after that.
    const IconRequest& request = requests.at(next);
    const std::optional<QByteArray> data = m_iconLookup(request.bundleIdentifier);
    // A later run of the filter has made new entries; this one is then no longer shown.
    for (const auto& shortcut : m_cachedVisibleShortcuts) {
        if (shortcut->id() == request.entryId) {
            // Changes the record in place, without publishing the cached list again.
            shortcut->setIconData(data);
            break;
        }
    }
    // One icon per turn of the event loop, so drawing and input go on between them.
    m_scheduler.schedule(milliseconds(0), this, [this, requests = std::move(requests), next]() mutable {
        loadRunningAppIcons(std::move(requests), next + 1);
    });
}

void RadialMenuViewModel::toggleRunningAppsFilter()
{
    // Flipped first, because applyRunningAppsFilter decides by this flag.
    setShowOnlyRunningApps(!m_showOnlyRunningApps);
    setIsTogglingFilter(true);
    applyRunningAppsFilter();
    // Switching off also has to delete the filter's rings and load the menu's own again, which the
    // filter pass does not do when the flag is off.
    if (!m_showOnlyRunningApps)
        restoreBaseMenu();
    if (!m_rings.isEmpty()) {
        const ShortcutList shown = visibleShortcuts(m_rings.first()->index());
        if (!shown.isEmpty())
            applyShortcuts(shown);
    }
    // The toggling flag stays on through both delays: the host resizes after the first, and the
    // flag clears after filterSettleDelayMs more.
    m_scheduler.schedule(milliseconds(filterResizeDelayMs), this, [this] {
        if (m_host)
            m_host->resizeToFitRings();
        m_scheduler.schedule(milliseconds(filterSettleDelayMs), this, [this] { setIsTogglingFilter(false); });
    });
}

void RadialMenuViewModel::restoreBaseMenu()
{
    // Deleted before the rings are read again, so that the list below is read from the store after
    // the delete. The caller must already have cleared m_showOnlyRunningApps; otherwise the next
    // load would make the filter's rings again.
    std::ignore = m_ringRepository.deleteAutoCreatedRings();
    // The same choice as loadData's, so the ring shows after the switch what it showed before.
    const std::optional<QUuid> menuId = MenuContentSelection::activeMenuId(m_menuRepository);
    RingList rings = MenuContentSelection::visibleRings(m_ringRepository.fetchRings(), menuId);
    // Handed over before the list is moved into setRings, which leaves the local one unusable.
    if (m_host)
        m_host->setCachedVisibleRings(rings);
    setRings(std::move(rings));
    setShortcuts(MenuContentSelection::shortcuts(m_shortcutRepository.fetchAllShortcuts(), menuId));
    // Filled directly from the stored shortcuts, without another pass through the filter.
    setCachedVisibleShortcuts(m_shortcuts);
}

// ---- Edit mode and drops ----

bool RadialMenuViewModel::slotEditsAllowed() const
{
    // With the filter on, the ring shows entries that exist in no store, so a place on the ring
    // does not tell which stored slot an edit would hit. The edits that ask here are refused until
    // the filter is off.
    if (!m_showOnlyRunningApps)
        return true;
    m_logger.info(slotEditsIgnored);
    return false;
}

ShortcutPointer RadialMenuViewModel::occupant(std::int64_t ringIndex, std::int64_t position) const
{
    // Searches the stored shortcuts, so a saved placeholder counts as an occupant and a temporary
    // entry of the filter does not. Null means that no record holds the place.
    for (const auto& shortcut : m_shortcuts) {
        if (shortcut->ringIndex() == ringIndex && shortcut->positionInRing() == position)
            return shortcut;
    }
    return nullptr;
}

std::optional<QUuid> RadialMenuViewModel::ringMenuId(std::int64_t ringIndex) const
{
    // Absent both for an unknown ring index and for a ring that belongs to no menu.
    for (const auto& ring : m_rings) {
        if (ring->index() == ringIndex)
            return ring->menuId();
    }
    return std::nullopt;
}

ShortcutPointer RadialMenuViewModel::makePlaceholder(SlotAddress slot) const
{
    // A record with a place but no name and no target: it keeps an emptied place in the store.
    // handleLaunchKeyDrop recognises this form and refuses to give it a key.
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.ringIndex = slot.ringIndex;
    values.positionInRing = slot.positionInRing;
    values.isSystemAction = false;
    // Taken from the ring, so the empty slot belongs to the same menu as the ring it sits in.
    values.menuId = ringMenuId(slot.ringIndex);
    return Shortcut::create(values);
}

void RadialMenuViewModel::enterEditMode()
{
    // The long press that led here is over, so its progress and slot are cleared below.
    setIsEditMode(true);
    if (m_host)
        m_host->setEditMode(true);
    setLongPressProgress(0.0);
    setLongPressShortcutId(std::nullopt);
}

void RadialMenuViewModel::exitEditMode()
{
    // A drag cannot outlive edit mode: its slots would stay at their temporary places.
    if (m_draggedShortcut)
        cancelDrag();
    // The flag goes first and the host follows, the same order as when edit mode is entered.
    setIsEditMode(false);
    if (m_host)
        m_host->setEditMode(false);
    setLongPressProgress(0.0);
    setLongPressShortcutId(std::nullopt);
}

void RadialMenuViewModel::dropItem(const ItemDrop& drop, std::int64_t ringIndex, std::int64_t position)
{
    // The shared path of all drops except launch keys. It reuses the record at the place or
    // creates one, saves it and loads again.
    if (!slotEditsAllowed())
        return;
    // The message is also the format, so each handler's text must take a name, a ring and a
    // position in that order.
    m_logger.info(drop.handlingMessage, drop.name, ringIndex, position);

    // The record is changed and not replaced, so what a drop does not mention, such as its launch
    // key and id, stays. A placeholder is filled in the same way.
    if (const ShortcutPointer existing = occupant(ringIndex, position)) {
        m_logger.info(drop.updatingMessage);
        existing->setName(drop.name);
        // Also clears the targets the new item lacks. Without that, a website dropped on a folder
        // slot would keep the folder path, and launchShortcut would open the folder because it
        // looks there first.
        applyTargets(*existing, drop.targets);
        existing->setIconData(drop.iconData);
        if (drop.trace == DropTrace::folder) {
            m_logger.info("📁 Updated shortcut properties - folderPath is now: %s", textOrNil(existing->folderPath()));
            m_logger.info("📁 About to save shortcut...");
        } else if (drop.trace == DropTrace::website) {
            m_logger.info("🌐 Updated shortcut properties - websiteURL is now: %s", textOrNil(existing->websiteURL()));
            m_logger.info("🌐 About to save shortcut...");
        }
        std::ignore = m_shortcutRepository.save(existing);
        if (drop.trace == DropTrace::folder)
            m_logger.info("📁 Save completed, calling loadData...");
        else if (drop.trace == DropTrace::website)
            m_logger.info("🌐 Save completed, calling loadData...");
    } else {
        m_logger.info(drop.creatingMessage);
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = drop.name;
        values.iconData = drop.iconData;
        values.ringIndex = ringIndex;
        values.positionInRing = position;
        values.isSystemAction = false;
        values.menuId = MenuContentSelection::activeMenuId(m_menuRepository);
        const ShortcutPointer created = Shortcut::create(values);
        // Uses the same function as an update, so new and changed slots get their targets by one
        // rule.
        applyTargets(*created, drop.targets);
        std::ignore = m_shortcutRepository.save(created);
    }

    // Reads the store again after either branch, so the ring shows what was really kept even if
    // the save failed.
    loadData();

    if (drop.trace != DropTrace::none) {
        // Looked up afresh, since the load may have put other record objects into m_shortcuts.
        if (const ShortcutPointer after = occupant(ringIndex, position)) {
            if (drop.trace == DropTrace::folder) {
                m_logger.info("📁 After loadData - shortcut folderPath: %s", textOrNil(after->folderPath()));
                m_logger.info("📁 After loadData - shortcut isFolder: %{bool}d", after->folderPath().has_value());
            } else {
                m_logger.info("🌐 After loadData - shortcut websiteURL: %s", textOrNil(after->websiteURL()));
                m_logger.info("🌐 After loadData - shortcut isWebsite: %{bool}d", after->websiteURL().has_value());
            }
        }
    }
    m_logger.info(drop.completedMessage);
}

void RadialMenuViewModel::applyTargets(Shortcut& shortcut, const DropTargets& targets)
{
    // Writes all eight fields, set or not; an unset one erases the old value. A new kind of target
    // has to be added here, or it would survive a drop of another kind.
    shortcut.setBundleIdentifier(targets.bundleIdentifier);
    shortcut.setAppPath(targets.appPath);
    shortcut.setFolderPath(targets.folderPath);
    shortcut.setFilePath(targets.filePath);
    shortcut.setWebsiteURL(targets.websiteURL);
    shortcut.setPreferredBrowser(targets.preferredBrowser);
    shortcut.setTerminalCommand(targets.terminalCommand);
    shortcut.setTerminalApp(targets.terminalApp);
}

void RadialMenuViewModel::handleAppDrop(const DraggableApp& app, std::int64_t ringIndex, std::int64_t position)
{
    // The fields are filled by position: four messages, the trace, the name, the icon and the
    // targets. The empty braces leave every target unset, so the ones assigned below are the only
    // ones the slot will have. The other drop handlers follow the same pattern.
    ItemDrop drop{"Handling app drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position",
                  "Creating new shortcut",
                  "App drop completed successfully",
                  DropTrace::none,
                  app.name(),
                  app.iconData(),
                  {}};
    drop.targets.bundleIdentifier = app.bundleIdentifier();
    drop.targets.appPath = app.appPath();
    dropItem(drop, ringIndex, position);
}

void RadialMenuViewModel::handleFolderDrop(const DraggableFolder& folder, std::int64_t ringIndex, std::int64_t position)
{
    ItemDrop drop{"Handling folder drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with folder",
                  "Creating new folder shortcut",
                  "Folder drop completed successfully",
                  DropTrace::folder,
                  folder.name(),
                  folder.iconData(),
                  {}};
    // The path is the sole target, which sends a later launch to the folder branch.
    drop.targets.folderPath = folder.path();
    dropItem(drop, ringIndex, position);
}

void RadialMenuViewModel::handleWebsiteDrop(const DraggableWebsite& website, std::int64_t ringIndex,
                                            std::int64_t position)
{
    ItemDrop drop{"Handling website drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with website",
                  "Creating new website shortcut",
                  "Website drop completed successfully",
                  DropTrace::website,
                  website.name(),
                  website.iconData(),
                  {}};
    drop.targets.websiteURL = website.websiteURL();
    // Stored next to the address, so the choice of browser stays with the slot and is erased when
    // something else is dropped on it.
    drop.targets.preferredBrowser = website.preferredBrowser();
    dropItem(drop, ringIndex, position);
}

void RadialMenuViewModel::handleFileDrop(const DraggableFile& file, std::int64_t ringIndex, std::int64_t position)
{
    ItemDrop drop{"Handling file drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with file",
                  "Creating new file shortcut",
                  "File drop completed successfully",
                  DropTrace::none,
                  file.name(),
                  file.iconData(),
                  {}};
    // The path is the sole target, which sends a later launch to the file branch.
    drop.targets.filePath = file.path();
    dropItem(drop, ringIndex, position);
}

void RadialMenuViewModel::handleTerminalCommandDrop(const DraggableTerminalCommand& command, std::int64_t ringIndex,
                                                    std::int64_t position)
{
    ItemDrop drop{"Handling terminal command drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with terminal command",
                  "Creating new terminal command shortcut",
                  "Terminal command drop completed successfully",
                  DropTrace::none,
                  command.name(),
                  command.iconData(),
                  {}};
    drop.targets.terminalCommand = command.command();
    // Passed to the launch service together with the command when the slot is launched.
    drop.targets.terminalApp = command.terminalApp();
    dropItem(drop, ringIndex, position);
}

void RadialMenuViewModel::handleLaunchKeyDrop(const DraggableKey& key, std::int64_t ringIndex, std::int64_t position)
{
    // Does not go through dropItem: a key is added to what the slot already holds and must not
    // replace its name or targets.
    if (!slotEditsAllowed())
        return;
    m_logger.info("Handling launch-key drop: %s to ring %ld, position %ld", key.key(), ringIndex, position);
    const ShortcutPointer target = occupant(ringIndex, position);
    if (!target) {
        m_logger.info("Ignoring launch-key drop on empty slot");
        return;
    }
    // A slot with no name and none of these targets would give the key nothing to launch. A name
    // alone is enough to pass.
    const bool emptyPlaceholder = target->name().isEmpty() && !target->bundleIdentifier() && !target->folderPath()
        && !target->filePath() && !target->websiteURL() && !target->terminalCommand();
    if (emptyPlaceholder) {
        m_logger.info("Ignoring launch-key drop on empty placeholder shortcut");
        return;
    }
    target->setHotkey(key.key());
    std::ignore = m_shortcutRepository.save(target);
    loadData();
    // Comes after the save and the load, so whoever answers the notification finds the new key in
    // the store.
    postLaunchKeyChange();
    m_logger.info("Launch-key drop completed successfully");
}

void RadialMenuViewModel::removeLaunchKey(std::int64_t ringIndex, std::int64_t position)
{
    // Allowed with the filter on: a keyed slot then shows its own stored shortcut.
    const ShortcutPointer target = occupant(ringIndex, position);
    // With no key to remove there is no write, no reload and no notification.
    if (!target || !target->hotkey())
        return;
    target->setHotkey(std::nullopt);
    std::ignore = m_shortcutRepository.save(target);
    loadData();
    postLaunchKeyChange();
    m_logger.info("Removed launch key from shortcut at ring %ld, position %ld", ringIndex, position);
}

void RadialMenuViewModel::postLaunchKeyChange()
{
    // Tells the rest of the program, this model included, that launch keys may have changed; the
    // coordinator is then asked to refresh its hotkeys. Without a host or a coordinator, just the
    // notification goes out.
    notify::NotificationCenter::shared().post(ProgramNotifications::shortcutsChanged);
    if (m_host) {
        if (AppCoordinating* coordinator = m_host->appCoordinator())
            coordinator->refreshItemHotkeys();
    }
}

void RadialMenuViewModel::removeShortcut(ShortcutPointer shortcut)
{
    if (!shortcut || !slotEditsAllowed())
        return;
    // Made while the record's place is at hand, and saved after the removal so that two records do
    // not share the place. The neighbours do not move up: removing position 2 leaves position 2
    // empty.
    const ShortcutPointer placeholder = makePlaceholder(storedSlot(*shortcut));
    std::ignore = m_shortcutRepository.remove(shortcut);
    std::ignore = m_shortcutRepository.save(placeholder);
    loadData();
}

// ---- Reordering and dragging ----

void RadialMenuViewModel::reorderShortcut(const DraggableShortcut& payload, std::int64_t targetRingIndex,
                                          std::int64_t targetPosition)
{
    if (!slotEditsAllowed())
        return;
    m_logger.info("Reordering shortcut '%s' from ring %ld/pos %ld to ring %ld/pos %ld", payload.name(),
                  payload.currentRingIndex(), payload.currentPositionInRing(), targetRingIndex, targetPosition);
    // Found by id. The places in the payload date from when the drag began and are used for the
    // log alone; the move starts from the record's present place.
    const auto found = std::find_if(m_shortcuts.begin(), m_shortcuts.end(),
                                    [&](const ShortcutPointer& s) { return s->id() == payload.shortcutId(); });
    if (found == m_shortcuts.end()) {
        m_logger.error("Could not find shortcut with ID %s",
                       payload.shortcutId().toString(QUuid::WithoutBraces).toUpper());
        return;
    }
    const ShortcutPointer source = *found;
    const SlotAddress from = storedSlot(*source);
    // Without this the slot would be found as its own occupant and swapped with itself.
    if (from == SlotAddress{targetRingIndex, targetPosition}) {
        m_logger.info("Shortcut dropped on same position, no changes needed");
        return;
    }
    // A drop on a taken place swaps two records and slides nothing, unlike the edit-mode drag.
    // From ring 0, position 1 to ring 1, position 3, the occupant goes to 0/1 and the source to
    // 1/3.
    if (const ShortcutPointer other = occupant(targetRingIndex, targetPosition)) {
        m_logger.info("Swapping with existing shortcut '%s'", other->name());
        // Both places are copied before either record changes; afterwards the occupant already
        // reports the source's place.
        const SlotAddress to = storedSlot(*other);
        other->setRingIndex(from.ringIndex);
        other->setPositionInRing(from.positionInRing);
        std::ignore = m_shortcutRepository.save(other);
        source->setRingIndex(to.ringIndex);
        source->setPositionInRing(to.positionInRing);
        std::ignore = m_shortcutRepository.save(source);
    } else {
        m_logger.info("Moving to empty position");
        // The place left behind gets a placeholder, so that it still has a record in the store.
        std::ignore = m_shortcutRepository.save(makePlaceholder(from));
        source->setRingIndex(targetRingIndex);
        source->setPositionInRing(targetPosition);
        std::ignore = m_shortcutRepository.save(source);
    }
    loadData();
    m_logger.info("Shortcut reorder completed successfully");
}

void RadialMenuViewModel::startDrag(ShortcutPointer shortcut)
{
    if (!shortcut || !slotEditsAllowed())
        return;
    // Read before the pointer is moved away on the next line.
    const SlotAddress original = storedSlot(*shortcut);
    setDraggedShortcut(std::move(shortcut));
    m_dragOriginalPosition = original;
    // Starting at the origin means that the pointer over its own slot is no change, and that a
    // release without movement still has a position for endDrag.
    setDragHoverPosition(original);
    TemporaryPositions positions;
    // Begins with each slot at its stored place, so nothing moves until the first accepted hover.
    for (const auto& each : m_shortcuts)
        positions.insert(each->id(), storedSlot(*each));
    setTemporaryPositions(std::move(positions));
}

void RadialMenuViewModel::updateDragHover(QPointF location, QSizeF viewSize)
{
    // Also ignored while the filter is on, whose slots are not the stored ones the slide is worked
    // out from.
    if (!m_draggedShortcut || !m_dragOriginalPosition || m_showOnlyRunningApps)
        return;
    const QPointF centre(viewSize.width() / 2.0, viewSize.height() / 2.0);
    // Matched against the slots as they are drawn now, slide included, with the centre of the view
    // as the centre of the rings.
    const std::optional<SlotAddress> target = nearestDrawnSlot(location, centre);
    // Pointer moves within the same slot end here, so the slide is worked out once per slot
    // entered.
    if (!target || target == m_dragHoverPosition)
        return;
    // A slide that would push a neighbour past the last place of its ring is not offered: that
    // neighbour would be stored where no slot is drawn.
    if (calculateSlidingPositions(m_draggedShortcut->id(), *m_dragOriginalPosition, *target))
        setDragHoverPosition(target);
}

bool RadialMenuViewModel::calculateSlidingPositions(const QUuid& draggedId, SlotAddress from, SlotAddress to)
{
    // Starts from the stored places on each call and not from the last hover, so passing over
    // several slots does not add up their shifts.
    TemporaryPositions positions;
    for (const auto& shortcut : m_shortcuts)
        positions.insert(shortcut->id(), storedSlot(*shortcut));
    positions.insert(draggedId, to);
    // Across rings, the old ring closes up and the new one opens. With A0 B1 C2 in ring 0 and X0
    // Y1 in ring 1, dragging B to ring 1, position 1 puts C at 1 and Y at 2. Within one ring, just
    // the slots between the two places shift.
    if (from.ringIndex != to.ringIndex) {
        closeGap(positions, from.ringIndex, from.positionInRing, draggedId);
        makeGap(positions, to.ringIndex, to.positionInRing, draggedId);
    } else {
        applySlide(positions, from.ringIndex, draggedId, from.positionInRing, to.positionInRing);
    }

    for (const auto& shortcut : m_shortcuts) {
        if (shortcut->id() == draggedId)
            continue;
        const SlotAddress now = positions.value(shortcut->id());
        // A slot that does not move cannot block the slide, even if it is already stored past the
        // end of its ring.
        if (now == storedSlot(*shortcut))
            continue;
        const auto ring =
            std::find_if(m_rings.begin(), m_rings.end(), [&](const auto& r) { return r->index() == now.ringIndex; });
        // Positions start at 0, so a ring with a capacity of 8 ends at 7 and a neighbour pushed to
        // 8 refuses the whole slide. The temporary positions then stay as they were, and so does
        // the hover position.
        if (ring != m_rings.end() && now.positionInRing >= (*ring)->maxCapacity())
            return false;
    }
    setTemporaryPositions(std::move(positions));
    return true;
}

ShortcutList RadialMenuViewModel::ringNeighbours(std::int64_t ringIndex, const QUuid& draggedId) const
{
    // The slots of one ring apart from the dragged one, by stored place. Each shift is worked out
    // from a slot's own place, so the sorted order affects only the order of the log lines.
    ShortcutList neighbours;
    for (const auto& shortcut : m_shortcuts) {
        if (shortcut->ringIndex() == ringIndex && shortcut->id() != draggedId)
            neighbours.append(shortcut);
    }
    std::stable_sort(neighbours.begin(), neighbours.end(),
                     [](const auto& a, const auto& b) { return a->positionInRing() < b->positionInRing(); });
    return neighbours;
}

void RadialMenuViewModel::applySlide(TemporaryPositions& positions, std::int64_t ringIndex, const QUuid& draggedId,
                                     std::int64_t from, std::int64_t to) const
{
    if (from == to)
        return;
    // The slots passed over move one place towards where the drag began. From 1 to 3, the slots at
    // 2 and 3 go to 1 and 2; from 3 to 1, the slots at 1 and 2 go to 2 and 3. Slots outside that
    // range keep their places.
    for (const auto& shortcut : ringNeighbours(ringIndex, draggedId)) {
        const std::int64_t p = shortcut->positionInRing();
        if (from < to && from < p && p <= to)
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p - 1});
        else if (to < from && to <= p && p < from)
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p + 1});
    }
}

void RadialMenuViewModel::closeGap(TemporaryPositions& positions, std::int64_t ringIndex, std::int64_t position,
                                   const QUuid& draggedId) const
{
    for (const auto& shortcut : ringNeighbours(ringIndex, draggedId)) {
        const std::int64_t p = shortcut->positionInRing();
        // Strictly greater, so the lowest result is the place that was freed: after position 1 is
        // vacated, 2 becomes 1 and 3 becomes 2.
        if (p > position) {
            m_logger.debug("  🔄 Closing gap: '%s' %ld -> %ld", shortcut->name(), p, p - 1);
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p - 1});
        }
    }
}

void RadialMenuViewModel::makeGap(TemporaryPositions& positions, std::int64_t ringIndex, std::int64_t position,
                                  const QUuid& draggedId) const
{
    for (const auto& shortcut : ringNeighbours(ringIndex, draggedId)) {
        // Here the target place itself counts, because its occupant has to make room: with a
        // target of 1, the slots at 1 and 2 go to 2 and 3, and the slot at 0 stays.
        const std::int64_t p = shortcut->positionInRing();
        // A position that cannot grow is far past any ring's last place already; it stays.
        if (p >= position && p < std::numeric_limits<std::int64_t>::max()) {
            m_logger.debug("  🔄 Making gap: '%s' %ld -> %ld", shortcut->name(), p, p + 1);
            positions.insert(shortcut->id(), SlotAddress{ringIndex, p + 1});
        }
    }
}

void RadialMenuViewModel::endDrag()
{
    // Turns the temporary positions into stored ones. With no drag to finish, it clears whatever
    // part of the drag state is left.
    if (!m_draggedShortcut || !m_dragHoverPosition) {
        m_logger.error("⚠️ endDrag called but no drag state available");
        cancelDrag();
        return;
    }
    // The filter may have been switched on since the drag began; nothing is then written.
    if (!slotEditsAllowed()) {
        cancelDrag();
        return;
    }
    // A list of its own, so the loop does not depend on m_shortcuts staying the same while records
    // are saved.
    const ShortcutList loaded = m_shortcuts;
    for (const auto& shortcut : loaded) {
        const auto entry = m_temporaryPositions.constFind(shortcut->id());
        // Saves just the slots whose place changed. A drag released at its origin writes nothing.
        if (entry == m_temporaryPositions.cend() || *entry == storedSlot(*shortcut))
            continue;
        shortcut->setRingIndex(entry->ringIndex);
        shortcut->setPositionInRing(entry->positionInRing);
        std::ignore = m_shortcutRepository.save(shortcut);
    }
    // Cleared before the load, so that the slots it publishes are not drawn at the old temporary
    // places.
    resetDragState();
    loadData();
}

void RadialMenuViewModel::cancelDrag()
{
    // Needs no undo: the records are untouched while a drag runs, so dropping the temporary
    // positions puts each slot back where it is stored.
    m_logger.info("❌ Canceling drag");
    resetDragState();
}

void RadialMenuViewModel::resetDragState()
{
    // The one place where a drag's state is cleared, for endings and cancellations alike. It is
    // harmless without a drag, as the setters then find nothing to change.
    setDraggedShortcut(nullptr);
    setDragHoverPosition(std::nullopt);
    m_dragOriginalPosition.reset();
    setTemporaryPositions({});
    setDragOffset(QSizeF(0.0, 0.0));
}

std::optional<SlotAddress> RadialMenuViewModel::nearestDrawnSlot(QPointF location, QPointF centre) const
{
    // Builds the placement from the same rings, shown slots and temporary positions the model
    // publishes, so the pointer is matched to the slots where the slide has put them.
    const std::vector<std::shared_ptr<Ring>> rings(m_rings.begin(), m_rings.end());
    const std::vector<std::shared_ptr<Shortcut>> shown(m_cachedVisibleShortcuts.begin(),
                                                       m_cachedVisibleShortcuts.end());
    // Takes the metrics from the settings as a plain pointer, which is null until settings have
    // been loaded.
    const SlotPlacement placement(rings, shown, m_temporaryPositions, RingMetrics::fromSettings(m_settings.get()),
                                  centre);
    return placement.nearestPlace(location);
}

} // namespace quorbi
