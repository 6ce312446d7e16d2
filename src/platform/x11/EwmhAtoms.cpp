/*
 * Fills an EwmhAtoms by asking the X server for the atom of each name in one table, which pairs a
 * name with the field that receives its atom. The requests go out in a first loop and the replies
 * are read in a second, so the table order links the two. Without a usable connection the struct
 * comes back with its defaults.
 */
#include "platform/x11/EwmhAtoms.h"

#include <QByteArray>

#include <array>
#include <cstdlib>
#include <utility>

namespace quorbi::x11 {

EwmhAtoms EwmhAtoms::intern(xcb_connection_t* connection, int screenNumber)
{
    EwmhAtoms atoms;
    // For screen 0 this makes _NET_WM_CM_S0. The table keeps only a pointer into this array, so it
    // has to live until the requests are sent.
    const QByteArray compositorSelection = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    const std::array<std::pair<const char*, xcb_atom_t*>, 18> wanted{{
        {"UTF8_STRING", &atoms.utf8String},
        {"WM_WINDOW_ROLE", &atoms.wmWindowRole},
        {"_NET_SUPPORTING_WM_CHECK", &atoms.netSupportingWmCheck},
        {"_NET_CLIENT_LIST", &atoms.netClientList},
        {"_NET_ACTIVE_WINDOW", &atoms.netActiveWindow},
        {"_NET_WM_PID", &atoms.netWmPid},
        {"_NET_WM_DESKTOP", &atoms.netWmDesktop},
        {"_NET_WM_WINDOW_TYPE", &atoms.netWmWindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &atoms.netWmWindowTypeNormal},
        {"_NET_WM_WINDOW_TYPE_UTILITY", &atoms.netWmWindowTypeUtility},
        {"_NET_WM_STATE", &atoms.netWmState},
        {"_NET_WM_STATE_ABOVE", &atoms.netWmStateAbove},
        {"_NET_WM_STATE_SKIP_TASKBAR", &atoms.netWmStateSkipTaskbar},
        {"_NET_WM_STATE_SKIP_PAGER", &atoms.netWmStateSkipPager},
        {"_GTK_APPLICATION_ID", &atoms.gtkApplicationId},
        {"_KDE_NET_WM_DESKTOP_FILE", &atoms.kdeNetWmDesktopFile},
        {compositorSelection.constData(), &atoms.netWmCmScreen},
        {"_QUORBI_TIMESTAMP", &atoms.quorbiTimestamp},
    }};
    if (!connection || xcb_connection_has_error(connection))
        return atoms;
    std::array<xcb_intern_atom_cookie_t, wanted.size()> cookies{};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const char* name = wanted[i].first;
        // The 0 (only_if_exists) has the server create a name it does not know yet.
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr)) {
            *wanted[i].second = reply->atom;
            std::free(reply);
        }
    }
    return atoms;
}

} // namespace quorbi::x11
