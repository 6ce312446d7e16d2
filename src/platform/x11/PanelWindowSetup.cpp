#include "platform/x11/PanelWindowSetup.h"

#include "platform/x11/XConnection.h"

namespace quorbi::x11 {

PanelWindowSetup::PanelWindowSetup(XConnection* connection)
    : m_connection(connection)
{
}

QByteArray PanelWindowSetup::role()
{
    return QByteArrayLiteral("ring");
}

void PanelWindowSetup::prepareUnmapped(xcb_window_t, const QByteArray&, const QByteArray&) const
{
}

void PanelWindowSetup::applyToMapped(xcb_window_t) const
{
}

void PanelWindowSetup::sendToRoot(xcb_window_t, xcb_atom_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                  std::uint32_t) const
{
}

bool PanelWindowSetup::usable() const
{
    return m_connection && m_connection->isAlive();
}

} // namespace quorbi::x11
