#include "radial/WindowManager.h"

#include "radial/ClickOutsideMonitor.h"
#include "radial/RingPanel.h"
#include "radial/WindowDragMonitor.h"

namespace quorbi {

WindowManager::WindowManager(Services services, RingWindowPlatform platform, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_platform(std::move(platform))
    , m_menuWindow(std::make_unique<RingPanel>(m_platform.connection))
{
}

WindowManager::~WindowManager() = default;

void WindowManager::setSettingsWindowOpen(bool open)
{
    if (m_isSettingsWindowOpen == open)
        return;
    m_isSettingsWindowOpen = open;
    emit isSettingsWindowOpenChanged(open);
}

void WindowManager::showMenu(MenuShowSource)
{
}
void WindowManager::hideMenu()
{
}
void WindowManager::openSettings()
{
}
void WindowManager::setCachedVisibleRings(const QList<std::shared_ptr<Ring>>& rings)
{
    m_cachedVisibleRings = std::vector<std::shared_ptr<Ring>>(rings.begin(), rings.end());
    m_ringsCacheNeedsRefresh = false;
}
void WindowManager::setRingsCacheNeedsRefresh(bool needsRefresh)
{
    m_ringsCacheNeedsRefresh = needsRefresh;
}
void WindowManager::resizeToFitRings()
{
}
void WindowManager::setEditMode(bool editMode)
{
    if (m_isEditMode == editMode)
        return;
    m_isEditMode = editMode;
    emit isEditModeChanged(editMode);
}
bool WindowManager::setupContentView()
{
    return false;
}
RadialMenuViewModel* WindowManager::radialMenuViewModel() const
{
    return nullptr;
}
RingPanel* WindowManager::menuWindow() const
{
    return m_menuWindow.get();
}
bool WindowManager::isInDragCooldown()
{
    return false;
}
void WindowManager::noteWindowDragEnded()
{
}
void WindowManager::setDraggingWindow(bool dragging)
{
    if (m_isDraggingWindow == dragging)
        return;
    m_isDraggingWindow = dragging;
    emit isDraggingWindowChanged(dragging);
}
std::pair<std::shared_ptr<AppSettings>, std::vector<std::shared_ptr<Ring>>> WindowManager::currentSettingsAndRings()
{
    return {m_cachedSettings, m_cachedVisibleRings.value_or(std::vector<std::shared_ptr<Ring>>{})};
}
void WindowManager::invalidateCaches()
{
    m_settingsCacheNeedsRefresh = true;
    m_ringsCacheNeedsRefresh = true;
}
void WindowManager::openSettingsWindow()
{
}
bool WindowManager::hasDragMonitor() const
{
    return m_dragMonitor && m_dragMonitor->isInstalled();
}
bool WindowManager::hasClickOutsideMonitor() const
{
    return m_clickOutsideMonitor != nullptr;
}
void WindowManager::setMenuVisible(bool visible)
{
    if (m_isMenuVisible == visible)
        return;
    m_isMenuVisible = visible;
    emit isMenuVisibleChanged(visible);
}
void WindowManager::refreshContentLayout()
{
}
void WindowManager::removeDragMonitor()
{
}
void WindowManager::removeClickOutsideMonitor()
{
}
void WindowManager::handleClickOutside()
{
}

} // namespace quorbi
