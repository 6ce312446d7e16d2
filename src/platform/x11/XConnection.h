#pragma once

#include <QByteArray>
#include <QObject>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace quorbi::x11 {

class KeyboardMap;

// Our own connection to the X server, apart from the toolkit's, so that key grabs, XKB client
// flags and XInput selections belong to this layer alone. It lives on the GUI thread: a socket
// notifier wakes it when the server writes, and every event xcb has queued is handed to the
// listeners in arrival order. It also keeps the current XKB keymap and replaces it when the
// server announces a new keyboard or a changed map.
class XConnection : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const xcb_generic_event_t*)>;
    using ListenerId = std::uint64_t;

    // Connects to `displayName` (empty: $DISPLAY). Nothing when no server answers or the
    // server lacks the XKB extension.
    static std::unique_ptr<XConnection> open(const QByteArray& displayName = {});
    ~XConnection() override;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    // The screen of the display name (":0.1" is screen 1); per-screen selections are named by it.
    int screenNumber() const { return m_screenNumber; }
    // False once the server has gone away; every request after that is a no-op.
    bool isAlive() const;

    // The keymap in force, or nothing when the server did not hand one out.
    const KeyboardMap* keyboardMap() const { return m_keyboardMap.get(); }
    std::uint8_t xkbEventBase() const { return m_xkbEventBase; }
    // True when the server promised key presses without a release between auto-repeats.
    bool hasDetectableAutoRepeat() const { return m_detectableAutoRepeat; }

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

    void flush();
    // A round trip: when it returns, every event the server sent before answering has been
    // handed to the listeners.
    void sync();
    // xcb may read events off the socket while waiting for a reply, and the notifier does not
    // fire for those; callers that waited on a reply queue a drain here.
    void scheduleDrain();

signals:
    // The keymap was replaced; grabs made by keycode must be made again.
    void keymapChanged();
    void connectionLost();

private:
    XConnection(xcb_connection_t* connection, xcb_window_t root, int screenNumber);
    bool setUpKeyboard();
    void dispatchPending();
    void dispatch(const xcb_generic_event_t* event);
    void reloadKeymap();

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    int m_screenNumber;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<KeyboardMap> m_keyboardMap;
    std::int32_t m_keyboardDevice = -1;
    std::uint8_t m_xkbEventBase = 0;
    bool m_detectableAutoRepeat = false;
    bool m_drainQueued = false;
    bool m_reloadQueued = false;
    bool m_lost = false;

    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_nextListenerId = 1;
};

} // namespace quorbi::x11
