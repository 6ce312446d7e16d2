/*
 * Swaps the ring's slots between the menu's stored shortcuts and a list built from the running
 * applications. A switch changes the flag first, then applyRunningAppsFilter reads it: when on, it
 * has the repository ensure enough auto-created rings, puts the matching rings into the shared
 * RingContent, and fills free places with shortcuts made on the spot, whose icons arrive one per
 * event-loop turn. When the flag goes off, restoreBaseMenu deletes those rings and reloads the
 * menu's rings and shortcuts from the repositories. The set of running identifiers is a snapshot,
 * so it needs refreshing before the filter is applied.
 */
#include "radial/RunningAppsFilter.h"

#include "base/Scheduler.h"
#include "model/RingRepositoryProtocol.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/x11/RunningAppsSource.h"
#include "radial/RingContent.h"
#include "radial/RunningAppSlots.h"
#include "radial/SlotAddress.h"
#include "shared/AppLogger.h"

#include <QCollator>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace quorbi {

// The repositories log every failed write under "database", and the ring reads its slots again
// after each change, so a failure leaves it showing what the store holds: the results of those
// writes are dropped on purpose here.

namespace {

using std::chrono::milliseconds;

const char* const slotEditsIgnored = "Slot edits are ignored while the running-apps filter is on";

} // namespace

RunningAppsFilter::RunningAppsFilter(RingContent& content, ShortcutRepositoryProtocol& shortcutRepository,
                                     RingRepositoryProtocol& ringRepository, MenuRepositoryProtocol* menuRepository,
                                     base::Scheduler& scheduler, x11::RunningAppsSource* runningApps,
                                     AppIconLookup iconLookup, log::Logger logger)
    : m_content(content)
    , m_shortcutRepository(shortcutRepository)
    , m_ringRepository(ringRepository)
    , m_menuRepository(menuRepository)
    , m_scheduler(scheduler)
    , m_runningApps(runningApps)
    , m_iconLookup(std::move(iconLookup))
    , m_logger(std::move(logger))
{
}

void RunningAppsFilter::setShowOnlyRunningApps(bool value)
{
    if (m_showOnlyRunningApps == value)
        return;
    m_showOnlyRunningApps = value;
    emit showOnlyRunningAppsChanged();
}

void RunningAppsFilter::setIsTogglingFilter(bool value)
{
    if (m_isTogglingFilter == value)
        return;
    m_isTogglingFilter = value;
    emit isTogglingFilterChanged();
}

void RunningAppsFilter::setRunningAppBundleIds(QSet<QString> ids)
{
    if (m_runningAppBundleIds == ids)
        return;
    m_runningAppBundleIds = std::move(ids);
    emit runningAppBundleIdsChanged();
}

bool RunningAppsFilter::admitsSlotEdit() const
{
    if (!m_showOnlyRunningApps)
        return true;
    m_logger.info(slotEditsIgnored);
    return false;
}

// ---- Running applications ----

QSet<QString> RunningAppsFilter::readRunningAppBundleIds() const
{
    QSet<QString> ids;
    if (!m_runningApps)
        return ids;
    for (const auto& app : m_runningApps->runningApplications()) {
        if (app.isRegular && app.bundleIdentifier)
            ids.insert(*app.bundleIdentifier);
    }
    return ids;
}

void RunningAppsFilter::refreshRunningApps()
{
    setRunningAppBundleIds(readRunningAppBundleIds());
}

void RunningAppsFilter::refreshRunningAppsInBackground()
{
    // The source keeps its list current on its own, so reading it is cheap; it is only read on
    // a later turn so that showing the ring does not wait for it.
    m_scheduler.schedule(milliseconds(0), this, [this] { refreshRunningApps(); });
}

void RunningAppsFilter::removeLeftoverAutoCreatedRings()
{
    const auto rings = m_ringRepository.fetchRings();
    const bool anyLeft =
        std::any_of(rings.begin(), rings.end(), [](const auto& ring) { return ring->isAutoCreated().value_or(false); });
    if (anyLeft)
        std::ignore = m_ringRepository.deleteAutoCreatedRings();
}

// ---- The shown shortcuts ----

QList<x11::RunningApplication> RunningAppsFilter::sortRunningApps() const
{
    // Collects identifiers from every loaded shortcut, running or not, so an application the menu
    // already names cannot get a second, generated slot.
    QSet<QString> configured;
    for (const auto& shortcut : m_content.shortcuts()) {
        if (const auto id = shortcut->bundleIdentifier())
            configured.insert(*id);
    }
    QList<x11::RunningApplication> kept;
    if (m_runningApps) {
        for (const auto& app : m_runningApps->runningApplications()) {
            if (app.bundleIdentifier && app.isRegular && !configured.contains(*app.bundleIdentifier))
                kept.append(app);
        }
    }
    // Names in the order a person reading them expects, case aside; equal names keep their order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(kept.begin(), kept.end(), [&](const x11::RunningApplication& a, const x11::RunningApplication& b) {
        return collator.compare(a.localizedName.value_or(QString()), b.localizedName.value_or(QString())) < 0;
    });
    return kept;
}

void RunningAppsFilter::applyRunningAppsFilter()
{
    if (!m_showOnlyRunningApps) {
        m_content.setCachedVisibleShortcuts(m_content.shortcuts());
        return;
    }

    ShortcutList configured;
    for (const auto& shortcut : m_content.shortcuts()) {
        const auto id = shortcut->bundleIdentifier();
        // Membership is tested against the last refreshed snapshot, while sortRunningApps reads
        // the source now. Refreshing just before, as prepareForShowing does, keeps the two lists
        // in step.
        if (id && m_runningAppBundleIds.contains(*id))
            configured.append(shortcut);
    }
    const QList<x11::RunningApplication> unconfigured = sortRunningApps();
    const std::int64_t total = configured.size() + unconfigured.size();
    // Rounds the need up to whole rings, at least one, and adds a spare. With 10 per ring, 0 or 10
    // applications ask for 2 rings, 11 ask for 3 and 25 ask for 4.
    const std::int64_t ringCount = std::max<std::int64_t>(1, (total + runningAppsPerRing - 1) / runningAppsPerRing) + 1;
    // Has to come before fetchRings below, so that the fetched list includes rings added here.
    std::ignore = m_ringRepository.ensureAutoCreatedRings(ringCount);

    const std::optional<QUuid> menuId = MenuContentSelection::activeMenuId(m_menuRepository);
    RingList rings;
    for (const auto& ring : m_ringRepository.fetchRings()) {
        if (!ring->isVisible())
            continue;
        // Auto-created rings pass whatever menu they carry; without an active menu every visible
        // ring passes.
        if (!menuId || ring->menuId() == menuId || ring->isAutoCreated().value_or(false))
            rings.append(ring);
    }
    m_content.setRings(rings);
    emit ringsForPanelChanged(m_content.rings());
    emit panelFitRequested();

    // distributeSlots needs ascending ring indexes. The sort touches just the local list, after
    // the content has been given the rings in the repository's order.
    std::stable_sort(rings.begin(), rings.end(), [](const auto& a, const auto& b) { return a->index() < b->index(); });
    const std::vector<SlotAddress> places = RunningAppSlots::distributeSlots(
        unconfigured.size(), std::vector<std::shared_ptr<Shortcut>>(configured.begin(), configured.end()),
        std::vector<std::shared_ptr<Ring>>(rings.begin(), rings.end()));

    ShortcutList shown = configured;
    QList<IconRequest> icons;
    for (qsizetype i = 0; i < unconfigured.size(); ++i) {
        // places may be shorter than the application list. Applications are taken in name order,
        // so those late in the alphabet go unshown, and icons.size() equals the number placed so
        // far.
        if (static_cast<std::size_t>(i) >= places.size()) {
            AppLogger::app().error(
                "Not enough available slots for all unconfigured running apps. Showing %ld of %ld unconfigured apps.",
                icons.size(), unconfigured.size());
            break;
        }
        const x11::RunningApplication& app = unconfigured.at(i);
        const QString bundleIdentifier = *app.bundleIdentifier;
        Shortcut::Values values;
        // A fresh id on each run lets loadRunningAppIcons tell this run's entries from an earlier
        // run's.
        values.id = QUuid::createUuid();
        values.name = app.localizedName && !app.localizedName->isEmpty() ? *app.localizedName : bundleIdentifier;
        values.bundleIdentifier = bundleIdentifier;
        values.ringIndex = places.at(static_cast<std::size_t>(i)).ringIndex;
        values.positionInRing = places.at(static_cast<std::size_t>(i)).positionInRing;
        values.isSystemAction = false;
        shown.append(Shortcut::create(values));
        icons.append(IconRequest{values.id, bundleIdentifier});
    }
    // The entries must be in the content before the icon loading starts, since it looks them up
    // there by id.
    m_content.setCachedVisibleShortcuts(std::move(shown));

    if (!icons.isEmpty()) {
        m_scheduler.schedule(milliseconds(0), this,
                             [this, icons = std::move(icons)] { loadRunningAppIcons(icons, 0); });
    }
}

void RunningAppsFilter::loadRunningAppIcons(QList<IconRequest> requests, qsizetype next)
{
    if (next >= requests.size())
        return;
    // Refers into requests, so it must not be used once requests is moved into the next turn's
    // callback.
    const IconRequest& request = requests.at(next);
    const std::optional<QByteArray> data = m_iconLookup(request.bundleIdentifier);
    // A later run of the filter has made new entries; this one is then no longer shown.
    for (const auto& shortcut : m_content.cachedVisibleShortcuts()) {
        if (shortcut->id() == request.entryId) {
            shortcut->setIconData(data);
            break;
        }
    }
    // One icon per turn of the event loop, so drawing and input go on between them.
    m_scheduler.schedule(milliseconds(0), this, [this, requests = std::move(requests), next]() mutable {
        // Three requests take turns with next 0, 1 and 2; a fourth turn sees next equal to the
        // size and stops.
        loadRunningAppIcons(std::move(requests), next + 1);
    });
}

// ---- Switching ----

void RunningAppsFilter::toggle()
{
    // applyRunningAppsFilter reads the flag, so it must change first. The toggling mark stays set
    // until settleAfterToggle clears it.
    setShowOnlyRunningApps(!m_showOnlyRunningApps);
    setIsTogglingFilter(true);
    applyRunningAppsFilter();
    if (!m_showOnlyRunningApps)
        restoreBaseMenu();
}

void RunningAppsFilter::settleAfterToggle()
{
    // The second delay starts when the first has ended, so the mark clears about 100 ms after the
    // call, once listeners have been asked to fit the panel.
    m_scheduler.schedule(milliseconds(filterResizeDelayMs), this, [this] {
        emit panelFitRequested();
        m_scheduler.schedule(milliseconds(filterSettleDelayMs), this, [this] { setIsTogglingFilter(false); });
    });
}

void RunningAppsFilter::prepareForShowing()
{
    const auto& settings = m_content.settings();
    // Missing settings or a missing value count as no, which leaves the filter as it was rather
    // than switching it off.
    if (settings && settings->openAtActiveApps().value_or(false)) {
        setShowOnlyRunningApps(true);
        refreshRunningApps();
    }
    applyRunningAppsFilter();
}

void RunningAppsFilter::switchOffForHiding()
{
    if (!m_showOnlyRunningApps)
        return;
    setShowOnlyRunningApps(false);
    // The filter's rings would otherwise show under every menu until it is next used.
    restoreBaseMenu();
}

void RunningAppsFilter::restoreBaseMenu()
{
    // Deleting comes before fetching, or the filter's rings could be among those read back.
    std::ignore = m_ringRepository.deleteAutoCreatedRings();
    // The same choice as loading's, so the ring shows after the switch what it showed before.
    const std::optional<QUuid> menuId = MenuContentSelection::activeMenuId(m_menuRepository);
    RingList rings = MenuContentSelection::visibleRings(m_ringRepository.fetchRings(), menuId);
    // Emitted while the content still holds the old rings, so a listener must take them from the
    // argument; it also has to precede the move that empties the local list.
    emit ringsForPanelChanged(rings);
    m_content.setRings(std::move(rings));
    m_content.setShortcuts(MenuContentSelection::shortcuts(m_shortcutRepository.fetchAllShortcuts(), menuId));
    // Copies what the line above just loaded; in the other order the ring would show the shortcuts
    // from before the reload.
    m_content.setCachedVisibleShortcuts(m_content.shortcuts());
}

} // namespace quorbi
