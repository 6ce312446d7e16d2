/*
 * Owns the ring's panel, its content and model, and the monitors that work while it is shown.
 * Showing sizes and places the panel from cached settings and rings, presents it, installs the
 * monitors and only then reports it visible; hiding takes these down again. Change notifications
 * merely mark the caches stale, and the next showing or resize reads the repositories. Edit mode,
 * ring changes and resize requests arrive from the model through signals. A click outside hides
 * the ring unless a window drag has just ended.
 */
#include "radial/WindowManager.h"

#include <malloc.h>

#include "base/MonotonicClock.h"
#include "base/Scheduler.h"
#include "model/ProgramNotifications.h"
#include "model/RingRepositoryProtocol.h"
#include "model/SettingsRepositoryProtocol.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/x11/KeyboardMap.h"
#include "platform/x11/MacKeyCodeTable.h"
#include "platform/x11/XConnection.h"
#include "radial/ChordClickFilter.h"
#include "radial/ClickOutsideMonitor.h"
#include "radial/MenuContentSelection.h"
#include "radial/PanelGeometry.h"
#include "radial/RadialMenuView.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingBackdrop.h"
#include "radial/RingInputCapture.h"
#include "radial/RingMetrics.h"
#include "radial/RingPanel.h"
#include "radial/SettingsWindowOpening.h"
#include "radial/WindowDragMonitor.h"
#include "services/BadgeMonitoring.h"
#include "services/IconCache.h"
#include "shared/AppLogger.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace quorbi {

namespace {

// The key code an X keycode stands for in the keymap the connection holds now.
RingInputCapture::KeyCodeLookup keyCodeLookup(x11::XConnection* connection)
{
    if (!connection)
        return {};
    // The lookup may outlive the connection, so it holds a guarded pointer and asks for the keymap
    // at each call instead of keeping one.
    QPointer<x11::XConnection> guarded(connection);
    return [guarded](std::uint32_t xKeycode) -> std::optional<std::uint32_t> {
        const x11::KeyboardMap* keyboard = guarded ? guarded->keyboardMap() : nullptr;
        // X keycodes are eight bits wide. Without this check the cast would wrap, and 294 would be
        // looked up as key 38.
        if (!keyboard || xKeycode > 255)
            return std::nullopt;
        const std::optional<std::uint32_t> keysym = keyboard->keysymForKeycode(static_cast<xcb_keycode_t>(xKeycode));
        if (!keysym)
            return std::nullopt;
        return x11::MacKeyCodeTable::keyCodeForKeysym(*keysym);
    };
}

// The first top-level window matching by title or by object name, hidden ones included; null when
// none exists.
QWidget* findSettingsWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->windowTitle() == QLatin1String("Quorbi Settings")
            || window->objectName() == QLatin1String("settings")) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

WindowManager::WindowManager(Services services, RingWindowPlatform platform, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_platform(std::move(platform))
{
    // These are dereferenced without further checks, and the assertion disappears in release
    // builds, so the caller must supply them. The badge monitor may be null.
    Q_ASSERT(m_services.settingsRepository && m_services.shortcutRepository && m_services.ringRepository
             && m_services.appLaunchService && m_platform.scheduler && m_platform.clock);
    if (!m_platform.cursorPosition)
        m_platform.cursorPosition = [] { return QCursor::pos(); };

    // The panel must exist before setupContentView(), which gives up without one.
    m_menuWindow = std::make_unique<RingPanel>(m_platform.connection);
    m_dragMonitor = std::make_unique<WindowDragMonitor>(this, m_platform.cursorPosition);
    setupContentView();

    // The warm-up: the native window exists and the content has been drawn once before the
    // first showing, so the first hot key does not pay for either.
    QPointer<WindowManager> self(this);
    // Queued, so the drawing runs from the event loop after the constructor has returned.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->refreshContentLayout();
        },
        Qt::QueuedConnection);

    notify::NotificationCenter& center = notify::NotificationCenter::shared();
    center.observe(ProgramNotifications::ringConfigurationChanged, this, [this] { invalidateCaches(); });
    center.observe(ProgramNotifications::settingsChanged, this, [this] { invalidateCaches(); });
}

WindowManager::~WindowManager()
{
    removeDragMonitor();
    removeClickOutsideMonitor();
    // The content watches the model, so it goes first.
    m_menuWindow.reset();
    // Deleted in the destructor's body, while the services and platform members it was built on
    // still exist.
    delete m_radialMenuViewModel.data();
}

// This setter and the three below follow one pattern: an unchanged value emits nothing, and the
// new value is stored before the signal, so a slot that reads the property sees the new state.
void WindowManager::setSettingsWindowOpen(bool open)
{
    if (m_isSettingsWindowOpen == open)
        return;
    m_isSettingsWindowOpen = open;
    emit isSettingsWindowOpenChanged(open);
}

void WindowManager::setMenuVisible(bool visible)
{
    if (m_isMenuVisible == visible)
        return;
    m_isMenuVisible = visible;
    emit isMenuVisibleChanged(visible);
}

void WindowManager::setEditMode(bool editMode)
{
    if (m_isEditMode == editMode)
        return;
    m_isEditMode = editMode;
    emit isEditModeChanged(editMode);
}

void WindowManager::setDraggingWindow(bool dragging)
{
    if (m_isDraggingWindow == dragging)
        return;
    m_isDraggingWindow = dragging;
    emit isDraggingWindowChanged(dragging);
}

bool WindowManager::setupContentView()
{
    if (!m_menuWindow) {
        AppLogger::window().error("setupContentView failed: menuWindow is nil");
        return false;
    }
    auto* model =
        new RadialMenuViewModel(*m_services.shortcutRepository, *m_services.ringRepository,
                                *m_services.settingsRepository, *m_services.appLaunchService, m_services.menuRepository,
                                *m_platform.scheduler, m_services.runningApps, m_services.iconLookup, this);
    model->setHotkeyManager(m_services.hotkeyManager);
    model->setBadgeMonitor(m_services.badgeMonitor);
    if (m_services.badgeMonitor)
        connect(m_services.badgeMonitor, &BadgeMonitoring::badgesUpdated, model,
                &RadialMenuViewModel::didReceiveBadgeUpdate);
    QPointer<WindowManager> self(this);
    // The model keeps this callback, so it holds a guarded pointer rather than a bare one.
    model->setOnCloseMenu([self] {
        if (self)
            self->hideMenu();
    });

    auto* capture = new RingInputCapture(m_menuWindow.get(), m_platform.rawInput, keyCodeLookup(m_platform.connection));
    capture->setCursorPositionSource(m_platform.cursorPosition);
    auto* content = new RadialMenuView(model, this, capture, *m_platform.clock, IconCache::shared());
    // After the content's own connections, so the content has seen a change of edit mode first.
    listenTo(model);
    // Replacing the content deletes the old one, which watches the old model: model last.
    m_menuWindow->setContent(content);
    delete m_radialMenuViewModel.data();
    m_radialMenuViewModel = model;
    // showMenu() refuses to run until this is set.
    m_contentViewSetupCompleted = true;
    keepChordClickFilterFirst();
    return true;
}

void WindowManager::setChordClickPattern(std::function<std::optional<triggers::MouseClickPattern>()> pattern)
{
    // Assigning destroys an earlier filter, so one pattern is in force at a time.
    m_chordClickFilter = std::make_unique<ChordClickFilter>(std::move(pattern));
    m_chordClickFilter->install();
}

void WindowManager::keepChordClickFilterFirst()
{
    // Installing an installed filter again moves it to the front.
    if (m_chordClickFilter)
        m_chordClickFilter->install();
}

void WindowManager::listenTo(RadialMenuViewModel* model)
{
    // The model's list goes straight into the ring cache and clears its stale mark, so a fit
    // requested afterwards measures those rings without fetching them again.
    connect(model, &RadialMenuViewModel::ringsForPanelChanged, this, &WindowManager::setCachedVisibleRings);
    connect(model, &RadialMenuViewModel::panelFitRequested, this, &WindowManager::resizeToFitRings);
    // Edit mode flows one way, from the model to here; the copy is what the drag monitor consults.
    connect(model, &RadialMenuViewModel::isEditModeChanged, this, [this, model] { setEditMode(model->isEditMode()); });
    connect(model, &RadialMenuViewModel::launchKeysChanged, this, &WindowManager::launchKeysChanged);
}

RadialMenuViewModel* WindowManager::radialMenuViewModel() const
{
    return m_radialMenuViewModel.data();
}

RingPanel* WindowManager::menuWindow() const
{
    return m_menuWindow.get();
}

void WindowManager::refreshContentLayout()
{
    // A ring on screen has already paid for its window and first drawing, so there is nothing to
    // warm up.
    if (!m_menuWindow || m_isMenuVisible)
        return;
    m_menuWindow->prepareNativeWindow();
    if (QWidget* content = m_menuWindow->content()) {
        // The pixmap is thrown away; only the side effects of drawing the content once are wanted.
        QPixmap warmUp(m_menuWindow->size());
        content->render(&warmUp);
    }
}

void WindowManager::invalidateCaches()
{
    m_settingsCacheNeedsRefresh = true;
    m_ringsCacheNeedsRefresh = true;
}

void WindowManager::setCachedVisibleRings(const QList<std::shared_ptr<Ring>>& rings)
{
    // Copies the pointers, not the rings, so the cache and the sender share the same Ring objects.
    m_cachedVisibleRings = std::vector<std::shared_ptr<Ring>>(rings.begin(), rings.end());
    m_ringsCacheNeedsRefresh = false;
}

void WindowManager::setRingsCacheNeedsRefresh(bool needsRefresh)
{
    m_ringsCacheNeedsRefresh = needsRefresh;
}

// Refreshes each half only when it is stale or absent. The rings are returned as a copy of the
// list, so a caller's list stays intact when a signal replaces the cache meanwhile.
std::pair<std::shared_ptr<AppSettings>, std::vector<std::shared_ptr<Ring>>> WindowManager::currentSettingsAndRings()
{
    // Null settings do not count as cached: if the repository returns null, the next call asks
    // again although the stale mark is cleared. An empty ring list, by contrast, is a valid cached
    // value.
    if (m_settingsCacheNeedsRefresh || !m_cachedSettings) {
        m_cachedSettings = m_services.settingsRepository->getSettings();
        m_settingsCacheNeedsRefresh = false;
    }
    if (m_ringsCacheNeedsRefresh || !m_cachedVisibleRings) {
        // The rings the ring shows for the active menu, chosen as the model chooses them.
        const RingList rings = MenuContentSelection::visibleRings(
            m_services.ringRepository->fetchRings(), MenuContentSelection::activeMenuId(m_services.menuRepository));
        m_cachedVisibleRings = std::vector<std::shared_ptr<Ring>>(rings.begin(), rings.end());
        m_ringsCacheNeedsRefresh = false;
    }
    return {m_cachedSettings, *m_cachedVisibleRings};
}

void WindowManager::showMenu(MenuShowSource source, std::uint32_t eventTime)
{
    if (!m_menuWindow) {
        AppLogger::window().error("showMenu failed: menuWindow is nil");
        return;
    }
    if (!m_contentViewSetupCompleted) {
        AppLogger::window().error("showMenu failed: content view not initialized (this should not happen)");
        return;
    }
    const auto [settings, rings] = currentSettingsAndRings();
    const double side = PanelGeometry::windowSize(RingMetrics::fromSettings(settings.get()), rings);
    std::optional<QRectF> visibleFrame;
    // Without a primary screen the frame stays unset, and windowOrigin() is told so instead of
    // getting an empty rectangle.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        visibleFrame = QRectF(screen->availableGeometry());
    const QRectF frame = PanelGeometry::windowOrigin(source, settings ? settings->launchPosition() : QString(),
                                                     visibleFrame, QPointF(m_platform.cursorPosition()), side);
    // Placed before it is presented, so the panel does not appear at its previous position or size
    // and then jump.
    m_menuWindow->setFrame(frame.x(), frame.y(), side);
    m_menuWindow->present(eventTime);

    // The menu can be shown again without having been hidden. install() does nothing on an
    // installed monitor, so it is removed first to give it a fresh place in the filter order.
    removeDragMonitor();
    m_dragMonitor->install();
    // The filter installed last sees events first, so this must follow the drag monitor's
    // installation.
    keepChordClickFilterFirst();
    removeClickOutsideMonitor();
    QPointer<WindowManager> self(this);
    m_clickOutsideMonitor =
        std::make_unique<ClickOutsideMonitor>(m_platform.rawInput, m_platform.cursorPosition, [self] {
            if (self)
                self->handleClickOutside();
        });
    // On a fresh showing, listeners run with the panel already presented but isMenuVisible() still
    // false. The signal goes out at every call, while isMenuVisibleChanged needs a real change.
    emit menuShowing();
    setMenuVisible(true);

    // The blurred backdrop is made after the map request has gone out, off the trigger's path.
    QPointer<RingPanel> panel(m_menuWindow.get());
    m_platform.scheduler->schedule(std::chrono::milliseconds(0), m_menuWindow.get(), [panel] {
        // The ring may have been hidden or destroyed before the scheduled task runs.
        if (panel && panel->isVisible())
            panel->backdrop()->blur();
    });
}

void WindowManager::hideMenu()
{
    // Sent first, while the panel is still up and the visible state unchanged, and sent even when
    // the ring is already hidden.
    emit menuHiding();
    removeDragMonitor();
    removeClickOutsideMonitor();
    if (m_menuWindow)
        m_menuWindow->dismiss();
    setMenuVisible(false);
    // The grab, the blurred copy and the frames of this showing leave freed pages inside the
    // heap, which the allocator keeps unless told; the ring mostly waits hidden, so hand them back.
    malloc_trim(0);
}

void WindowManager::resizeToFitRings()
{
    if (!m_menuWindow || !m_isMenuVisible)
        return;
    const QRect geometry = m_menuWindow->geometry();
    // Computed in halves because QRect::center() rounds to whole points: x 100 with width 401
    // gives 300.5 here but 300 there, and such errors would shift the ring over repeated resizes.
    const QPointF centre(geometry.x() + geometry.width() / 2.0, geometry.y() + geometry.height() / 2.0);
    const auto [settings, rings] = currentSettingsAndRings();
    const double side = PanelGeometry::windowSize(RingMetrics::fromSettings(settings.get()), rings);
    if (!PanelGeometry::needsResize(m_menuWindow->side(), side))
        return;
    const QRectF frame = PanelGeometry::frameAround(centre, side);
    m_menuWindow->setFrame(frame.x(), frame.y(), side);
}

void WindowManager::openSettings()
{
    // Only an existing window is brought forward; with none, nothing happens here and creating one
    // is left to openSettingsWindow().
    if (QWidget* settings = findSettingsWindow()) {
        settings->show();
        settings->raise();
        settings->activateWindow();
        if (m_menuWindow)
            m_menuWindow->activateOther(settings);
    }
}

void WindowManager::openSettingsWindow()
{
    openSettings();
    if (m_settingsWindowOpening)
        m_settingsWindowOpening->showSettingsWindow();
}

// More than a query: once the period is over it forgets the end time, so later calls answer at
// once until another drag ends.
bool WindowManager::isInDragCooldown()
{
    if (!m_dragEndTime)
        return false;
    const std::optional<std::int64_t> elapsed = base::wholeMicroseconds(m_platform.clock->now() - *m_dragEndTime);
    // Whole microseconds keep floating-point noise out of the comparison. An elapsed time equal to
    // the period is already outside the cooldown, as is one that cannot be converted.
    if (elapsed && *elapsed < base::wholeMicroseconds(dragCooldownPeriod).value_or(0))
        return true;
    m_dragEndTime.reset();
    return false;
}

void WindowManager::noteWindowDragEnded()
{
    // Stored before the signal, so a slot that reacts to the end of the drag finds the cooldown
    // already started.
    m_dragEndTime = m_platform.clock->now();
    setDraggingWindow(false);
}

bool WindowManager::hasDragMonitor() const
{
    return m_dragMonitor && m_dragMonitor->isInstalled();
}

bool WindowManager::hasClickOutsideMonitor() const
{
    // This monitor exists only between showing and hiding, so its existence is the answer; the
    // drag monitor is kept throughout and has to be asked whether it is installed.
    return m_clickOutsideMonitor != nullptr;
}

void WindowManager::removeDragMonitor()
{
    if (m_dragMonitor)
        m_dragMonitor->remove();
}

void WindowManager::removeClickOutsideMonitor()
{
    m_clickOutsideMonitor.reset();
}

void WindowManager::handleClickOutside()
{
    if (!m_menuWindow)
        return;
    // An outside click reported right after a window drag is dropped, so the ring stays where it
    // was released.
    if (isInDragCooldown())
        return;
    hideMenu();
}

} // namespace quorbi
