#include "radial/RadialMenuViewModel.h"

#include "base/Scheduler.h"
#include "platform/x11/RunningAppsSource.h"
#include "shared/AppLogger.h"

namespace quorbi {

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
}

RadialMenuViewModel::~RadialMenuViewModel() = default;

void RadialMenuViewModel::setWindowHost(RingWindowHost* host)
{
    m_host = host;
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

void RadialMenuViewModel::setLongPressProgress(double)
{
}
void RadialMenuViewModel::setLongPressShortcutId(const OptionalUuid&)
{
}
void RadialMenuViewModel::setDragOffset(const QSizeF&)
{
}
void RadialMenuViewModel::setHoveredShortcutName(const OptionalText&)
{
}
void RadialMenuViewModel::loadData()
{
}
void RadialMenuViewModel::refreshRunningApps()
{
}
void RadialMenuViewModel::refreshRunningAppsInBackground()
{
}
void RadialMenuViewModel::updateVisibleBadges()
{
}
void RadialMenuViewModel::launchShortcut(const Shortcut&)
{
}
void RadialMenuViewModel::launchActiveShortcut()
{
}
std::optional<std::int64_t> RadialMenuViewModel::nextRingWithShortcuts(std::int64_t, bool) const
{
    return std::nullopt;
}
void RadialMenuViewModel::navigateWithScroll(double)
{
}
void RadialMenuViewModel::navigateWithArrowKey(ArrowKeyDirection)
{
}
void RadialMenuViewModel::prepareForPresentation(bool)
{
}
void RadialMenuViewModel::applyShortcuts(const ShortcutList&)
{
}
void RadialMenuViewModel::applyRunningAppsFilter()
{
}
QList<x11::RunningApplication> RadialMenuViewModel::sortRunningApps() const
{
    return {};
}
ShortcutList RadialMenuViewModel::visibleShortcuts(std::int64_t) const
{
    return {};
}
void RadialMenuViewModel::toggleRunningAppsFilter()
{
}
void RadialMenuViewModel::handleAppDrop(const DraggableApp&, std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::handleFolderDrop(const DraggableFolder&, std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::handleWebsiteDrop(const DraggableWebsite&, std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::handleFileDrop(const DraggableFile&, std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::handleTerminalCommandDrop(const DraggableTerminalCommand&, std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::handleLaunchKeyDrop(const DraggableKey&, std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::removeLaunchKey(std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::enterEditMode()
{
}
void RadialMenuViewModel::exitEditMode()
{
}
void RadialMenuViewModel::removeShortcut(const Shortcut&)
{
}
void RadialMenuViewModel::reorderShortcut(const DraggableShortcut&, std::int64_t, std::int64_t)
{
}
void RadialMenuViewModel::startDrag(const ShortcutPointer&)
{
}
void RadialMenuViewModel::updateDragHover(QPointF, QSizeF)
{
}
void RadialMenuViewModel::endDrag()
{
}
void RadialMenuViewModel::cancelDrag()
{
}
bool RadialMenuViewModel::calculateSlidingPositions(const QUuid&, SlotAddress, SlotAddress)
{
    return false;
}
void RadialMenuViewModel::resetDragState()
{
}
void RadialMenuViewModel::didReceiveBadgeUpdate(const QHash<QString, BadgeInfo>&)
{
}

} // namespace quorbi
