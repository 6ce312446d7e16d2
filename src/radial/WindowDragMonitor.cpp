#include "radial/WindowDragMonitor.h"

#include "radial/WindowManager.h"

namespace quorbi {

WindowDragMonitor::WindowDragMonitor(WindowManager* windowManager, std::function<QPoint()> cursorPosition,
                                     QObject* parent)
    : QObject(parent)
    , m_windowManager(windowManager)
    , m_cursorPosition(std::move(cursorPosition))
{
}

WindowDragMonitor::~WindowDragMonitor() = default;
void WindowDragMonitor::install()
{
    m_installed = true;
}
void WindowDragMonitor::remove()
{
    m_installed = false;
}
bool WindowDragMonitor::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

} // namespace quorbi
