/*
 * Finds out whether global input can be observed, by opening a connection of its own and asking
 * for the XInput version. The connection is closed again before the answer is returned.
 */
#include "platform/x11/InputAccess.h"

#include <xcb/xinput.h>

#include <cstdlib>

namespace quorbi::x11 {

bool InputAccess::inputLayerWorks(const QByteArray& displayName)
{
    const bool useEnvironment = displayName.isEmpty();
    if (useEnvironment && qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(useEnvironment ? nullptr : displayName.constData(), nullptr);
    if (!connection)
        return false;
    // xcb_connect reports failure through an error state on the object it returns, and that object
    // too has to be disconnected.
    const bool works = xcb_connection_has_error(connection) == 0 && negotiateRawEvents(connection);
    xcb_disconnect(connection);
    return works;
}

bool InputAccess::negotiateRawEvents(xcb_connection_t* connection)
{
    // xcb caches this reply and owns it, so unlike the version reply it is not freed.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    if (!version)
        return false;
    const bool works = version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1);
    std::free(version);
    return works;
}

} // namespace quorbi::x11
