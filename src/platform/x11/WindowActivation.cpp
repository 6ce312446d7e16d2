#include "platform/x11/WindowActivation.h"

#include "platform/x11/XConnection.h"

namespace quorbi::x11 {

WindowActivation::WindowActivation(XConnection* connection)
    : m_connection(connection)
{
}

WindowActivation::~WindowActivation() = default;

bool WindowActivation::hasEwmhWindowManager() const
{
    return false;
}

bool WindowActivation::hasCompositor() const
{
    return false;
}

std::uint32_t WindowActivation::serverTime()
{
    return 0;
}

void WindowActivation::activate(xcb_window_t, std::uint32_t) const
{
}

} // namespace quorbi::x11
