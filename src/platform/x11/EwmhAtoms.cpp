#include "platform/x11/EwmhAtoms.h"

namespace quorbi::x11 {

EwmhAtoms EwmhAtoms::intern(xcb_connection_t*, int)
{
    return {};
}

} // namespace quorbi::x11
