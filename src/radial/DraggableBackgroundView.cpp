#include "radial/DraggableBackgroundView.h"

#include "radial/WindowManager.h"

#include <QCursor>
#include <QWidget>

namespace quorbi {

DraggableBackgroundView::DraggableBackgroundView(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

void DraggableBackgroundView::mousePressed()
{
}
bool DraggableBackgroundView::mouseMoved()
{
    return false;
}
bool DraggableBackgroundView::mouseReleased()
{
    return false;
}
QPoint DraggableBackgroundView::cursorPosition() const
{
    return m_cursorPosition ? m_cursorPosition() : QCursor::pos();
}
void DraggableBackgroundView::handleDrag()
{
}
void DraggableBackgroundView::stopMonitoring()
{
    m_isMonitoring = false;
}

} // namespace quorbi
