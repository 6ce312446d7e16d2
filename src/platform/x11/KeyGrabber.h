#pragma once

#include "platform/x11/KeyGrabbing.h"
#include "platform/x11/XConnection.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quorbi::x11 {

// Hot keys as passive key grabs on the root window of our own X connection. Each chord is
// grabbed once per Caps Lock / NumLock combination so it works whatever those locks say; a
// grab the server refuses because another client holds the chord fails the registration.
// Auto-repeat never reaches the handler: a press of a key that is still down is dropped.
// When the keymap changes, every chord is looked up and grabbed again; when the user switches
// to another layout (XKB group) of the keymap, the chords of characters are.
class KeyGrabber : public QObject, public KeyGrabbing {
    Q_OBJECT
public:
    // `connection` may be null (no display): every registration then fails with noDisplay.
    explicit KeyGrabber(XConnection* connection, QObject* parent = nullptr);
    ~KeyGrabber() override;

    HotKeyRegistration registerHotKey(std::uint32_t macKeyCode, std::uint32_t carbonModifiers, HotKeyId id) override;
    HotKeyRegistration registerCharacterHotKey(char32_t character, std::uint32_t carbonModifiers, HotKeyId id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    void setPressHandler(PressHandler handler) override;

    // Registrations currently able to receive presses (tests and diagnostics).
    std::size_t activeRegistrationCount() const;

    // What a chord is grabbed as: X keycodes, each under the same X modifiers, or the status
    // that refuses the chord.
    struct GrabTarget {
        std::int32_t status = HotKeyStatus::noError;
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t modifiers = 0;
    };
    // The grab of a chord on `keyboard` while layout (XKB group) `layout` is in force: the key of
    // `character` when it is set (as registerCharacterHotKey describes), of `macKeyCode` otherwise.
    static GrabTarget resolveChord(const KeyboardMap& keyboard, std::uint32_t layout, std::uint32_t macKeyCode,
                                   std::optional<char32_t> character, std::uint32_t carbonModifiers);

private:
    struct Registration {
        HotKeyRef ref;
        std::uint32_t macKeyCode;
        std::optional<char32_t> character;
        std::uint32_t carbonModifiers;
        HotKeyId id;
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t modifiers = 0;
        bool active = false;
    };
    using Chord = std::pair<xcb_keycode_t, std::uint16_t>;

    HotKeyRegistration add(Registration registration);
    // Keycodes and X modifiers of a chord in the current keymap and layout, or the failure status.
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
    // Asks the server for XKB state notifications of layout switches.
    void watchLayoutSwitches();
    // The layout the server has locked; 0 when it does not say.
    std::uint32_t layoutInForce() const;
    void layoutSwitched(std::uint32_t layout);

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
    // The layout chords of characters are resolved in.
    std::uint32_t m_layout = 0;
    bool m_regrabQueued = false;
};

} // namespace quorbi::x11
