/*
 * Opens a private X connection, sets up XKB on it and turns the socket's input into calls to
 * listeners. Events enter through the socket notifier, a queued drain or sync(), and all three end
 * in dispatchPending(), which passes them one by one to dispatch(). Keyboard changes seen there
 * queue a keymap reload, which ends in keymapChanged. Code that waits for a reply has to queue a
 * drain afterwards, since the notifier stays silent for events xcb has already read.
 */
#include "platform/x11/XConnection.h"

#include "platform/log/Logger.h"
#include "platform/x11/KeyboardMap.h"
#include "platform/x11/XcbXkb.h"

#include <QSocketNotifier>

#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>

namespace quorbi::x11 {

namespace {

const log::Logger& layerLog()
{
    static const log::Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("hotkey"));
    return logger;
}

} // namespace

// Takes over the connection: from here on the destructor disconnects it, so open() calls
// xcb_disconnect itself only on failures before this point.
XConnection::XConnection(xcb_connection_t* connection, xcb_window_t root, int screenNumber)
    : m_connection(connection)
    , m_root(root)
    , m_screenNumber(screenNumber)
{
}

XConnection::~XConnection()
{
    // The notifier watches the connection's socket, so it has to go before xcb_disconnect closes
    // that descriptor.
    m_notifier.reset();
    m_keyboardMap.reset();
    xcb_disconnect(m_connection);
}

std::unique_ptr<XConnection> XConnection::open(const QByteArray& displayName)
{
    int screenNumber = 0;
    const QByteArray shownName = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    xcb_connection_t* connection =
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (!connection)
        return nullptr;
    // A failed xcb_connect still returns an object, in an error state, that must be released with
    // xcb_disconnect.
    if (const int error = xcb_connection_has_error(connection)) {
        layerLog().error("Cannot connect to the X server on display \"%s\" (error %d); global triggers are off",
                         shownName, error);
        xcb_disconnect(connection);
        return nullptr;
    }
    // Screens can only be walked in order: number 1 takes one step, and a number past the last
    // leaves `rem` at 0.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<XConnection> result(new XConnection(connection, screens.data->root, screenNumber));
    if (!result->setUpKeyboard()) {
        layerLog().error("The X server on display \"%s\" offers no usable XKB keyboard; global triggers are off",
                         shownName);
        return nullptr;
    }

    result->m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    // `result` is moved out to the caller, so the lambda captures the object's address, which the
    // move does not change.
    XConnection* self = result.get();
    QObject::connect(self->m_notifier.get(), &QSocketNotifier::activated, self, [self] { self->dispatchPending(); });
    // The replies awaited during keyboard setup may have left events in xcb's queue. The drain
    // runs from the event loop, so the caller can add listeners first.
    self->scheduleDrain();
    return result;
}

bool XConnection::setUpKeyboard()
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint8_t baseEvent = 0;
    std::uint8_t baseError = 0;
    if (!xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &baseEvent, &baseError))
        return false;
    m_xkbEventBase = baseEvent;
    m_keyboardDevice = xkb_x11_get_core_keyboard_device_id(m_connection);
    if (m_keyboardDevice < 0)
        return false;
    // A null keymap does not fail the setup; keyboardMap() stays empty until a later reload
    // succeeds.
    m_keyboardMap = KeyboardMap::fromServer(m_connection, m_keyboardDevice);

    // Held keys repeat as presses alone, so a press of a key already down is a repeat.
    const auto deviceSpec = static_cast<xcb_xkb_device_spec_t>(m_keyboardDevice);
    xcb_xkb_per_client_flags_reply_t* flags = xcb_xkb_per_client_flags_reply(
        m_connection,
        xcb_xkb_per_client_flags(m_connection, deviceSpec, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
        nullptr);
    if (flags) {
        // The reply tells which flags are really in force, so a server that declines leaves this
        // false.
        m_detectableAutoRepeat = (flags->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT) != 0;
        std::free(flags);
    }

    const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
        | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
        | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events_details_t details{};
    xcb_xkb_select_events_aux(m_connection, deviceSpec, events, 0, events, mapParts, mapParts, &details);
    // The selection has no reply to wait for and would otherwise stay in xcb's output buffer.
    xcb_flush(m_connection);
    return true;
}

bool XConnection::isAlive() const
{
    // xcb's error state can show the loss before dispatchPending() has noticed it and set m_lost.
    return !m_lost && xcb_connection_has_error(m_connection) == 0;
}

XConnection::ListenerId XConnection::addListener(Listener listener)
{
    // Ids count up and are not handed out again after removal, so an id that dispatch() has noted
    // cannot come to mean a newer listener.
    const ListenerId id = m_nextListenerId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void XConnection::removeListener(ListenerId id)
{
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->id == id) {
            m_listeners.erase(it);
            return;
        }
    }
}

void XConnection::flush()
{
    if (isAlive())
        xcb_flush(m_connection);
}

void XConnection::sync()
{
    if (!isAlive())
        return;
    // The focus itself is of no interest. The server answers in order, so once this reply is in,
    // the events sent before it are in xcb's queue.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    dispatchPending();
}

void XConnection::scheduleDrain()
{
    if (m_drainQueued)
        return;
    m_drainQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before dispatching, so a listener that waits on a reply during this drain
            // can queue another.
            m_drainQueued = false;
            dispatchPending();
        },
        Qt::QueuedConnection);
}

void XConnection::dispatchPending()
{
    if (m_lost)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        dispatch(event);
        std::free(event);
    }
    // Checked after the loop, so events that had already arrived are still delivered before the
    // loss is announced.
    if (xcb_connection_has_error(m_connection)) {
        m_lost = true;
        // A closed socket keeps reporting itself readable, which would wake the event loop over
        // and over.
        if (m_notifier)
            m_notifier->setEnabled(false);
        layerLog().error("X server connection lost; global hot keys and input taps are off");
        emit connectionLost();
    }
}

void XConnection::dispatch(const xcb_generic_event_t* event)
{
    // The top bit marks events another client sent with SendEvent; masking it gives the plain
    // type, so 0xA1 becomes 0x21.
    const std::uint8_t type = event->response_type & 0x7F;
    if (m_xkbEventBase != 0 && type == m_xkbEventBase) {
        // Every XKB event shares one type; the second byte tells which.
        const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
        if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) {
            // One change often arrives as several notifications; reload once.
            if (!m_reloadQueued) {
                // The reload is queued rather than run here, so the listeners below still see this
                // event with the old keymap in place.
                m_reloadQueued = true;
                QMetaObject::invokeMethod(
                    this, [this] { reloadKeymap(); }, Qt::QueuedConnection);
            }
        }
    }
    // Listeners may add or remove listeners while being called.
    std::vector<ListenerId> ids;
    // Works from a copy of the ids: a listener added during the calls first hears the next event,
    // and one removed before its turn is not found and is skipped.
    ids.reserve(m_listeners.size());
    for (const Entry& entry : m_listeners)
        ids.push_back(entry.id);
    for (const ListenerId id : ids) {
        for (const Entry& entry : m_listeners) {
            if (entry.id == id) {
                Listener listener = entry.listener; // the entry may go away during the call
                listener(event);
                // The call may have changed m_listeners and invalidated the iterators, so the
                // inner loop must stop here.
                break;
            }
        }
    }
}

void XConnection::reloadKeymap()
{
    // Reset first, so a change announced from here on queues a fresh reload.
    m_reloadQueued = false;
    if (!isAlive())
        return;
    // If loading fails the old keymap stays. A successful load destroys it, so pointers taken from
    // keyboardMap() must not be kept across keymapChanged.
    if (auto fresh = KeyboardMap::fromServer(m_connection, m_keyboardDevice))
        m_keyboardMap = std::move(fresh);
    scheduleDrain();
    emit keymapChanged();
}

} // namespace quorbi::x11
