#pragma once

#include "platform/x11/KeyGrabbing.h"

#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace quorbi {

// KeyGrabbing without an X server, for tests of the code above the layer: registrations are
// kept in a list, chords can be marked as held by another client (or, for characters, as not
// typed by the layout), and presses are typed by hand. Like the real grabber, the newest
// registration of a chord gets its presses. A chord of a character is pressed by its
// character, never by a key code: which key types it is the layout's business.
class FakeKeyGrabber final : public x11::KeyGrabbing {
public:
    struct Registration {
        x11::HotKeyRef ref;
        std::uint32_t keyCode; // 0 for a chord of a character
        std::uint32_t modifiers;
        x11::HotKeyId id;
        std::optional<char32_t> character = std::nullopt;
    };

    x11::HotKeyRegistration registerHotKey(std::uint32_t macKeyCode, std::uint32_t carbonModifiers,
                                           x11::HotKeyId id) override;
    x11::HotKeyRegistration registerCharacterHotKey(char32_t character, std::uint32_t carbonModifiers,
                                                    x11::HotKeyId id) override;
    void unregisterHotKey(x11::HotKeyRef ref) override;
    void setPressHandler(PressHandler handler) override { m_handler = std::move(handler); }

    // Registrations of this chord fail with `status` from now on.
    void refuse(std::uint32_t keyCode, std::uint32_t modifiers, std::int32_t status);
    void refuseCharacter(char32_t character, std::uint32_t modifiers, std::int32_t status);
    void allowAll() { m_refused.clear(); }

    // Types the chord at X server time `time`; true when a registration received it.
    bool press(std::uint32_t keyCode, std::uint32_t modifiers, std::uint32_t time = 0);
    bool pressCharacter(char32_t character, std::uint32_t modifiers, std::uint32_t time = 0);

    const std::vector<Registration>& registrations() const { return m_registrations; }
    int registerCalls() const { return m_registerCalls; }
    int unregisterCalls() const { return m_unregisterCalls; }

private:
    // A key code, or a character; and the modifiers.
    using Chord = std::tuple<std::uint32_t, std::optional<char32_t>, std::uint32_t>;

    x11::HotKeyRegistration add(const Chord& chord, x11::HotKeyId id);
    bool pressChord(const Chord& chord, std::uint32_t time);

    std::vector<Registration> m_registrations; // oldest first
    std::map<Chord, std::int32_t> m_refused;
    PressHandler m_handler;
    x11::HotKeyRef m_nextRef = 1;
    int m_registerCalls = 0;
    int m_unregisterCalls = 0;
};

} // namespace quorbi
