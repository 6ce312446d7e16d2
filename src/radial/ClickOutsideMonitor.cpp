#include "radial/ClickOutsideMonitor.h"

#include "platform/x11/RawInputSource.h"

namespace quorbi {

ClickOutsideMonitor::ClickOutsideMonitor(x11::RawInputSource*, std::function<QPoint()> cursorPosition,
                                         std::function<void()> onClickOutside, QObject* parent)
    : QObject(parent)
    , m_cursorPosition(std::move(cursorPosition))
    , m_onClickOutside(std::move(onClickOutside))
{
}

ClickOutsideMonitor::~ClickOutsideMonitor() = default;

bool ClickOutsideMonitor::ownWindowAt(const QPoint&)
{
    return false;
}

void ClickOutsideMonitor::handlePress()
{
}

} // namespace quorbi
