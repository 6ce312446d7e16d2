#include "radial/ClickOutsideMonitor.h"

#include "platform/x11/InputEvent.h"
#include "platform/x11/RawInputSource.h"
#include "radial/PanelGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace quorbi {

ClickOutsideMonitor::ClickOutsideMonitor(x11::RawInputSource* rawInput, std::function<QPoint()> cursorPosition,
                                         std::function<void()> onClickOutside, QObject* parent)
    : QObject(parent)
    , m_cursorPosition(std::move(cursorPosition))
    , m_onClickOutside(std::move(onClickOutside))
{
    if (!rawInput)
        return;
    QPointer<ClickOutsideMonitor> self(this);
    m_tap = rawInput->createButtonTap([self](const x11::InputEvent& event) {
        const bool press =
            event.type == x11::InputEventType::leftMouseDown || event.type == x11::InputEventType::rightMouseDown;
        if (press && self) {
            const std::uint32_t time = event.time;
            // Handled after the event that caused it, when the toolkit has seen the press too.
            QMetaObject::invokeMethod(
                self,
                [self, time] {
                    if (self)
                        self->handlePress(time);
                },
                Qt::QueuedConnection);
        }
        return false;
    });
    qApp->installEventFilter(this);
}

ClickOutsideMonitor::~ClickOutsideMonitor()
{
    qApp->removeEventFilter(this);
}

bool ClickOutsideMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->timestamp() != 0) {
            m_lastToolkitPressTime = static_cast<std::uint32_t>(press->timestamp());
            const QPointF position = press->globalPosition();
            m_lastToolkitPressPosition =
                QPoint(PanelGeometry::pixelCoordinate(position.x()), PanelGeometry::pixelCoordinate(position.y()));
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ClickOutsideMonitor::ownWindowAt(const QPoint& globalPosition)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (!window->isVisible() || !window->frameGeometry().contains(globalPosition))
            continue;
        // A shaped window lets presses outside its shape through to the desktop below.
        const QRegion mask = window->mask();
        if (!mask.isEmpty() && !mask.contains(window->mapFromGlobal(globalPosition)))
            continue;
        return true;
    }
    return false;
}

void ClickOutsideMonitor::handlePress(std::uint32_t time)
{
    // The pointer may have moved on since the press (the tap's connection is read on the GUI
    // thread's own turns, late when it is busy): where the toolkit saw this very press counts,
    // and only a press it never saw is placed at the pointer.
    const bool toolkitSawIt = time != 0 && m_lastToolkitPressTime == time;
    if (ownWindowAt(toolkitSawIt ? m_lastToolkitPressPosition : m_cursorPosition()))
        return;
    if (m_onClickOutside)
        m_onClickOutside();
}

} // namespace quorbi
