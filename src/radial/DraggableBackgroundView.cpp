/*
 * Turns press, move and release into a window drag. A press records where the pointer and the
 * window were, moves place the window relative to those two points, and the release clears them.
 * The window manager is told of the start and the end through queued calls to this same object,
 * which Qt delivers in the order they were posted.
 */
#include "radial/DraggableBackgroundView.h"

#include "radial/WindowManager.h"

#include <QCursor>
#include <QWidget>

#include <cmath>

namespace quorbi {

DraggableBackgroundView::DraggableBackgroundView(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

QPoint DraggableBackgroundView::cursorPosition() const
{
    return m_cursorPosition ? m_cursorPosition() : QCursor::pos();
}

void DraggableBackgroundView::mousePressed()
{
    // Tested at the press only, so disabling the view in mid-gesture does not stop a drag under
    // way.
    if (!m_isEnabled)
        return;
    m_initialMouseDownLocation = cursorPosition();
    if (m_window)
        m_initialWindowOrigin = m_window->pos();
    else
        m_initialWindowOrigin.reset();
    // A press also resets a gesture whose release never arrived, so its drag state cannot leak
    // into this one.
    m_isDragging = false;
    stopMonitoring();
    m_isMonitoring = true;
}

bool DraggableBackgroundView::mouseMoved()
{
    if (!m_isMonitoring)
        return false;
    handleDrag();
    return m_isDragging;
}

bool DraggableBackgroundView::mouseReleased()
{
    if (!m_isMonitoring)
        return false;
    const bool wasDragging = m_isDragging;
    m_initialMouseDownLocation.reset();
    m_initialWindowOrigin.reset();
    m_isDragging = false;
    if (wasDragging) {
        // The window manager hears of it after the release has been handled, as a later task.
        QPointer<WindowManager> manager = m_windowManager;
        // With `this` as context the call is dropped if the view dies first; the QPointer covers
        // the manager dying first.
        QMetaObject::invokeMethod(
            this,
            [manager] {
                if (manager)
                    manager->noteWindowDragEnded();
            },
            Qt::QueuedConnection);
    }
    stopMonitoring();
    return wasDragging;
}

void DraggableBackgroundView::handleDrag()
{
    // Without a window no drag ever begins, so the release reports false as well.
    if (!m_initialMouseDownLocation || !m_initialWindowOrigin || !m_window)
        return;
    // Measured from the press in screen coordinates, not from the last move, so the window's own
    // movement does not disturb it and rounding cannot add up.
    const QPoint offset = cursorPosition() - *m_initialMouseDownLocation;
    if (!m_isDragging) {
        // An offset of (5, 6) is about 7.8 long and does nothing yet; (6, 6), about 8.5, starts
        // the drag. Once started the threshold no longer applies, so the window can be brought
        // back to its origin.
        if (std::hypot(double(offset.x()), double(offset.y())) < dragThreshold)
            return;
        m_isDragging = true;
        QPointer<WindowManager> manager = m_windowManager;
        QMetaObject::invokeMethod(
            this,
            [manager] {
                if (manager)
                    manager->setDraggingWindow(true);
            },
            Qt::QueuedConnection);
    }
    m_window->move(*m_initialWindowOrigin + offset);
}

void DraggableBackgroundView::stopMonitoring()
{
    m_isMonitoring = false;
}

} // namespace quorbi
