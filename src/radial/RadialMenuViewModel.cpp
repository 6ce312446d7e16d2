#include "radial/RadialMenuViewModel.h"

#include "base/Scheduler.h"
#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/x11/RunningAppsSource.h"
#include "services/AppLaunchServiceProtocol.h"
#include "services/BadgeMonitoring.h"
#include "services/IconCache.h"
#include "shared/AppLogger.h"

#include <chrono>

namespace quorbi {

namespace {

using std::chrono::milliseconds;

AppIconLookup orSharedIconCache(AppIconLookup iconLookup)
{
    if (iconLookup)
        return iconLookup;
    return [](const QString& bundleIdentifier) { return IconCache::shared().iconData(bundleIdentifier); };
}

} // namespace

RadialMenuViewModel::RadialMenuViewModel(ShortcutRepositoryProtocol& shortcutRepository,
                                         RingRepositoryProtocol& ringRepository,
                                         SettingsRepositoryProtocol& settingsRepository,
                                         AppLaunchServiceProtocol& appLaunchService,
                                         MenuRepositoryProtocol* menuRepository, base::Scheduler& scheduler,
                                         x11::RunningAppsSource* runningApps, IconLookup iconLookup, QObject* parent)
    : QObject(parent)
    , m_appLaunchService(appLaunchService)
    , m_menuRepository(menuRepository)
    , m_scheduler(scheduler)
    , m_logger(AppLogger::makeAppLogger(logCategory))
    , m_content(shortcutRepository, ringRepository, settingsRepository, menuRepository)
    , m_filter(m_content, shortcutRepository, ringRepository, menuRepository, scheduler, runningApps,
               orSharedIconCache(iconLookup), m_logger)
    , m_badges(m_content, runningApps, orSharedIconCache(iconLookup))
    , m_selection(m_content, m_logger)
    , m_presentation(scheduler)
    , m_editing(m_content, m_filter, shortcutRepository, menuRepository, m_logger)
    , m_drag(m_content, m_filter, shortcutRepository, m_logger)
{
    forwardChanges();
    // An edit reads the reloaded slots right after it has announced its save.
    connect(&m_editing, &SlotEditing::slotsSaved, this, &RadialMenuViewModel::loadData, Qt::DirectConnection);
    connect(&m_drag, &SlotDragSession::slotsSaved, this, &RadialMenuViewModel::loadData, Qt::DirectConnection);

    // Each notification reloads once, after the poster has finished its own work.
    for (const QString& name : {ProgramNotifications::ringConfigurationChanged, ProgramNotifications::shortcutsChanged,
                                ProgramNotifications::settingsChanged, ProgramNotifications::activeMenuChanged}) {
        notify::NotificationCenter::shared().observe(
            name, this, [this] { m_scheduler.schedule(milliseconds(0), this, [this] { loadData(); }); });
    }
    // The source already merges a burst of changes into one.
    if (runningApps) {
        connect(runningApps, &x11::RunningAppsSource::applicationsChanged, this,
                [this] { m_scheduler.schedule(milliseconds(0), this, [this] { refreshRunningApps(); }); });
    }

    // A new model starts with the filter off, so rings made for the filter are left over from a
    // model or a run that ended while it was on; they would show under every menu.
    m_filter.removeLeftoverAutoCreatedRings();
    refreshRunningApps();
    loadData();
}

RadialMenuViewModel::~RadialMenuViewModel()
{
    notify::NotificationCenter::shared().removeObservers(this);
}

void RadialMenuViewModel::forwardChanges()
{
    using Model = RadialMenuViewModel;
    connect(&m_content, &RingContent::shortcutsChanged, this, &Model::shortcutsChanged);
    connect(&m_content, &RingContent::ringsChanged, this, &Model::ringsChanged);
    connect(&m_content, &RingContent::settingsChanged, this, &Model::settingsChanged);
    connect(&m_content, &RingContent::isDataLoadedChanged, this, &Model::isDataLoadedChanged);
    connect(&m_content, &RingContent::cachedVisibleShortcutsChanged, this, &Model::cachedVisibleShortcutsChanged);

    connect(&m_filter, &RunningAppsFilter::showOnlyRunningAppsChanged, this, &Model::showOnlyRunningAppsChanged);
    connect(&m_filter, &RunningAppsFilter::isTogglingFilterChanged, this, &Model::isTogglingFilterChanged);
    connect(&m_filter, &RunningAppsFilter::runningAppBundleIdsChanged, this, &Model::runningAppBundleIdsChanged);
    connect(&m_filter, &RunningAppsFilter::ringsForPanelChanged, this, &Model::ringsForPanelChanged);
    connect(&m_filter, &RunningAppsFilter::panelFitRequested, this, &Model::panelFitRequested);

    connect(&m_badges, &RunningAppBadges::badgesChanged, this, &Model::badgesChanged);
    connect(&m_badges, &RunningAppBadges::runningAppsWithBadgesChanged, this, &Model::runningAppsWithBadgesChanged);

    connect(&m_selection, &RingSelection::activeIndexChanged, this, &Model::activeIndexChanged);
    connect(&m_selection, &RingSelection::activeRingIndexChanged, this, &Model::activeRingIndexChanged);

    connect(&m_presentation, &RingPresentation::isAnimatingChanged, this, &Model::isAnimatingChanged);
    connect(&m_presentation, &RingPresentation::isMenuAnimationCompleteChanged, this,
            &Model::isMenuAnimationCompleteChanged);
    connect(&m_presentation, &RingPresentation::launchingShortcutIdChanged, this, &Model::launchingShortcutIdChanged);
    connect(&m_presentation, &RingPresentation::hoveredShortcutNameChanged, this, &Model::hoveredShortcutNameChanged);

    connect(&m_editing, &SlotEditing::isEditModeChanged, this, &Model::isEditModeChanged);
    connect(&m_editing, &SlotEditing::longPressProgressChanged, this, &Model::longPressProgressChanged);
    connect(&m_editing, &SlotEditing::longPressShortcutIdChanged, this, &Model::longPressShortcutIdChanged);
    connect(&m_editing, &SlotEditing::launchKeysChanged, this, &Model::launchKeysChanged);

    connect(&m_drag, &SlotDragSession::draggedShortcutChanged, this, &Model::draggedShortcutChanged);
    connect(&m_drag, &SlotDragSession::dragHoverPositionChanged, this, &Model::dragHoverPositionChanged);
    connect(&m_drag, &SlotDragSession::temporaryPositionsChanged, this, &Model::temporaryPositionsChanged);
    connect(&m_drag, &SlotDragSession::dragOffsetChanged, this, &Model::dragOffsetChanged);
}

void RadialMenuViewModel::setHotkeyManager(triggers::HotkeyManaging* hotkeyManager)
{
    m_hotkeyManager = hotkeyManager;
}

void RadialMenuViewModel::setBadgeMonitor(BadgeMonitoring* badgeMonitor)
{
    m_badgeMonitor = badgeMonitor;
}

void RadialMenuViewModel::setOnCloseMenu(std::function<void()> onCloseMenu)
{
    m_onCloseMenu = std::move(onCloseMenu);
}

void RadialMenuViewModel::closeMenu()
{
    if (m_onCloseMenu)
        m_onCloseMenu();
}

void RadialMenuViewModel::loadData()
{
    m_content.load();
    m_filter.applyRunningAppsFilter();
}

// ---- Showing and hiding ----

void RadialMenuViewModel::prepareForPresentation(bool isShown)
{
    if (!isShown) {
        if (m_badgeMonitor)
            m_badgeMonitor->stopMonitoring();
        if (isEditMode())
            exitEditMode();
        // The next showing must not draw slots at the places of an abandoned drag.
        if (draggedShortcut())
            m_drag.cancelDrag();
        m_filter.switchOffForHiding();
        m_presentation.endShowing();
        return;
    }

    m_filter.prepareForShowing();
    m_scheduler.schedule(milliseconds(0), this, [this] {
        m_filter.refreshRunningAppsInBackground();
        if (m_badgeMonitor)
            m_badgeMonitor->checkBadges();
    });
    m_selection.selectForShowing();
    m_presentation.startEntrance();
}

void RadialMenuViewModel::toggleRunningAppsFilter()
{
    m_filter.toggle();
    if (!rings().isEmpty()) {
        const ShortcutList shown = visibleShortcuts(rings().first()->index());
        if (!shown.isEmpty())
            m_selection.applyShortcuts(shown);
    }
    m_filter.settleAfterToggle();
}

void RadialMenuViewModel::exitEditMode()
{
    // A drag cannot outlive edit mode: its slots would stay at their temporary places.
    if (draggedShortcut())
        m_drag.cancelDrag();
    m_editing.exitEditMode();
}

// ---- Launching ----

void RadialMenuViewModel::launchShortcut(const Shortcut& shortcut)
{
    // Hiding the ring can replace the shown list (and the running-app entries in it) while
    // this runs; keep the record alive to the end.
    const std::shared_ptr<const store::ModelObject> keepAlive = shortcut.weak_from_this().lock();
    m_logger.info("Launching shortcut: %s", shortcut.name());
    m_selection.rememberLaunch(shortcut);
    m_presentation.markLaunch(shortcut.id());
    if (m_onCloseMenu)
        m_onCloseMenu();
    launchByKind(shortcut);
}

void RadialMenuViewModel::launchByKind(const Shortcut& shortcut)
{
    const QString name = shortcut.name();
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
        m_logger.error("Failed to launch: %s", name);
    }
}

void RadialMenuViewModel::launchActiveShortcut()
{
    if (const ShortcutPointer chosen = m_selection.shortcutToLaunch())
        launchShortcut(*chosen);
}

} // namespace quorbi
