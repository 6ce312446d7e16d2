/*
 * Moves the ring's panel with the pointer by watching the whole application's mouse events. A left
 * press on the panel records where the pointer and the panel stood, later moves place the panel
 * relative to that pair, and the release clears it. A move does nothing until a press has been
 * recorded. WindowManager supplies the panel, the visible and edit states and the threshold, and
 * is told when a drag starts and ends.
 */
#include "radial/WindowDragMonitor.h"

#include "radial/RingPanel.h"
#include "radial/WindowManager.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace quorbi {

namespace {

// Whether the event went to the panel: to its native window or to a widget inside it.
bool isForPanel(QObject* receiver, const QWidget* panel)
{
    // A child's window() is its top-level widget, so nesting depth does not matter, while a popup
    // opened from the panel is a window of its own and does not count.
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window() == panel;
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window == panel->windowHandle();
    return false;
}

} // namespace

WindowDragMonitor::WindowDragMonitor(WindowManager* windowManager, std::function<QPoint()> cursorPosition,
                                     QObject* parent)
    : QObject(parent)
    , m_windowManager(windowManager)
    , m_cursorPosition(std::move(cursorPosition))
{
}

WindowDragMonitor::~WindowDragMonitor()
{
    remove();
}

void WindowDragMonitor::install()
{
    // A repeated call must not reach Qt, which would move the filter to the front of the
    // application's order. WindowManager calls remove() first when it wants that.
    if (m_installed)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void WindowDragMonitor::remove()
{
    if (!m_installed)
        return;
    qApp->removeEventFilter(this);
    m_installed = false;
}

// Qt hands one mouse event to the native window and then to the widget under it, and this
// filter sees both; every step below gives the same answer the second time.
bool WindowDragMonitor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    WindowManager* manager = m_windowManager;
    RingPanel* panel = manager ? manager->menuWindow() : nullptr;
    if (!panel || !manager->isMenuVisible() || manager->isEditMode())
        return false;
    const auto* mouseEvent = static_cast<QMouseEvent*>(event);
    const QPoint pointer = m_cursorPosition();

    if (type == QEvent::MouseButtonPress) {
        if (mouseEvent->button() == Qt::LeftButton && isForPanel(watched, panel)
            && panel->frameGeometry().contains(pointer)) {
            m_initialMouseDownLocation = pointer;
            m_initialWindowOrigin = panel->pos();
            m_isDragging = false;
        }
        return false;
    }

    if (type == QEvent::MouseMove) {
        if (!mouseEvent->buttons().testFlag(Qt::LeftButton) || !m_initialMouseDownLocation || !m_initialWindowOrigin)
            return false;
        const QPoint offset = pointer - *m_initialMouseDownLocation;
        if (!m_isDragging) {
            const double distance = std::hypot(double(offset.x()), double(offset.y()));
            // A distance equal to the threshold already starts the drag. Once started it is not
            // measured again, so the panel also follows the pointer back towards the press point.
            if (distance < WindowManager::dragThreshold)
                return false;
            m_isDragging = true;
            manager->setDraggingWindow(true);
        }
        // Offsets count from the press, not from the last move, so a missed event leaves no drift.
        // With the pointer pressed at (100, 100) and the panel at (40, 40), a pointer at (130, 90)
        // puts the panel at (70, 30).
        panel->move(*m_initialWindowOrigin + offset);
        return true;
    }

    if (mouseEvent->button() != Qt::LeftButton)
        return false;
    // Taken before the reset, so the second delivery of the same release finds no drag and does
    // not restart the manager's cooldown.
    const bool wasDragging = m_isDragging;
    m_initialMouseDownLocation.reset();
    m_initialWindowOrigin.reset();
    m_isDragging = false;
    if (wasDragging)
        manager->noteWindowDragEnded();
    return false;
}

} // namespace quorbi
