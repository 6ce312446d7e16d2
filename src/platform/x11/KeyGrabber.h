#pragma once

#include "platform/x11/KeyGrabbing.h"
#include "platform/x11/XConnection.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace quorbi::x11 {

// Hot keys as passive key grabs on the root window of our own X connection. Each chord is
// grabbed once per Caps Lock / NumLock combination so it works whatever those locks say; a
// grab the server refuses because another client holds the chord fails the registration.
// Auto-repeat never reaches the handler: a press of a key that is still down is dropped.
// When the keymap changes, every chord is looked up and grabbed again.
class KeyGrabber : public QObject, public KeyGrabbing {
    Q_OBJECT
public:
    // `connection` may be null (no display): every registration then fails with noDisplay.
    explicit KeyGrabber(XConnection* connection, QObject* parent = nullptr);
    ~KeyGrabber() override;

    HotKeyRegistration registerHotKey(std::uint32_t macKeyCode, std::uint32_t carbonModifiers, HotKeyId id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    void setPressHandler(PressHandler handler) override;

    // Registrations currently able to receive presses (tests and diagnostics).
    std::size_t activeRegistrationCount() const;

private:
    struct Registration {
        HotKeyRef ref;
        std::uint32_t macKeyCode;
        std::uint32_t carbonModifiers;
        HotKeyId id;
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t modifiers = 0;
        bool active = false;
    };
    using Chord = std::pair<xcb_keycode_t, std::uint16_t>;

    // Keycodes and X modifiers of a chord in the current keymap, or the failure status.
    std::int32_t resolve(Registration& registration) const;
    std::int32_t acquire(const Registration& registration);
    void release(const Registration& registration);
    std::int32_t grabChord(const Chord& chord);
    void ungrabChord(const Chord& chord);
    // Ungrabs the chord under each of the lock combinations it was grabbed with.
    void ungrabVariants(const Chord& chord, const std::vector<std::uint16_t>& variants);
    void ungrabEverything();
    std::vector<std::uint16_t> lockVariants() const;
    void handleEvent(const xcb_generic_event_t* event);
    void regrabAll();

    QPointer<XConnection> m_connection;
    std::uint64_t m_listenerId = 0;
    QMetaObject::Connection m_keymapConnection;
    std::vector<Registration> m_registrations; // oldest first
    struct Grab {
        int users = 0;
        // The lock combinations grabbed; ungrabbing uses these even after the keymap has
        // moved NumLock elsewhere.
        std::vector<std::uint16_t> variants;
    };
    std::map<Chord, Grab> m_grabs;
    std::set<xcb_keycode_t> m_keysDown;
    xcb_keycode_t m_lastReleasedKey = 0;
    xcb_timestamp_t m_lastReleaseTime = 0;
    PressHandler m_handler;
    HotKeyRef m_nextRef = 1;
};

} // namespace quorbi::x11
