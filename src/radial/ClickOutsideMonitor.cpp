#include "radial/ClickOutsideMonitor.h"

#include "platform/x11/InputEvent.h"
#include "platform/x11/RawInputSource.h"

#include <QApplication>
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
            // Handled after the event that caused it, when the toolkit has seen the press too.
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self)
                        self->handlePress();
                },
                Qt::QueuedConnection);
        }
        return false;
    });
}

ClickOutsideMonitor::~ClickOutsideMonitor() = default;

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

void ClickOutsideMonitor::handlePress()
{
    if (ownWindowAt(m_cursorPosition()))
        return;
    if (m_onClickOutside)
        m_onClickOutside();
}

} // namespace quorbi
