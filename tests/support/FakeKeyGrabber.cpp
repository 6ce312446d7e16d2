/*
 * Matches registrations, refusals and presses by one chord triple, so all three agree on which
 * chords are equal. Both ways to register end in add(), which looks at the refusals before it
 * stores anything; both ways to press end in pressChord(), which hands the id of the match to the
 * press handler. A refusal affects later registrations only: one already stored still receives
 * presses.
 */
#include "support/FakeKeyGrabber.h"

#include <algorithm>

namespace quorbi {

x11::HotKeyRegistration FakeKeyGrabber::registerHotKey(std::uint32_t macKeyCode, std::uint32_t carbonModifiers,
                                                       x11::HotKeyId id)
{
    return add({macKeyCode, std::nullopt, carbonModifiers}, id);
}

x11::HotKeyRegistration FakeKeyGrabber::registerCharacterHotKey(char32_t character, std::uint32_t carbonModifiers,
                                                                x11::HotKeyId id)
{
    // With a character set, this chord differs from one for key code 0, which carries no
    // character.
    return add({0, character, carbonModifiers}, id);
}

x11::HotKeyRegistration FakeKeyGrabber::add(const Chord& chord, x11::HotKeyId id)
{
    ++m_registerCalls;
    // A refused attempt is counted but uses up no ref.
    if (const auto it = m_refused.find(chord); it != m_refused.end())
        return {it->second, std::nullopt};
    const x11::HotKeyRef ref = m_nextRef++;
    const auto& [keyCode, character, modifiers] = chord;
    m_registrations.push_back({ref, keyCode, modifiers, id, character});
    return {x11::HotKeyStatus::noError, ref};
}

void FakeKeyGrabber::unregisterHotKey(x11::HotKeyRef ref)
{
    ++m_unregisterCalls;
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                         [ref](const Registration& r) { return r.ref == ref; }),
                          m_registrations.end());
}

void FakeKeyGrabber::refuse(std::uint32_t keyCode, std::uint32_t modifiers, std::int32_t status)
{
    m_refused[{keyCode, std::nullopt, modifiers}] = status;
}

void FakeKeyGrabber::refuseCharacter(char32_t character, std::uint32_t modifiers, std::int32_t status)
{
    m_refused[{0, character, modifiers}] = status;
}

bool FakeKeyGrabber::press(std::uint32_t keyCode, std::uint32_t modifiers, std::uint32_t time)
{
    return pressChord({keyCode, std::nullopt, modifiers}, time);
}

bool FakeKeyGrabber::pressCharacter(char32_t character, std::uint32_t modifiers, std::uint32_t time)
{
    return pressChord({0, character, modifiers}, time);
}

bool FakeKeyGrabber::pressChord(const Chord& chord, std::uint32_t time)
{
    // Searched from the back because add() appends: with refs 1 and 2 on one chord, ref 2 gets the
    // press until it is unregistered, then ref 1.
    for (auto it = m_registrations.rbegin(); it != m_registrations.rend(); ++it) {
        if (Chord{it->keyCode, it->character, it->modifiers} == chord) {
            if (m_handler)
                m_handler(x11::HotKeyPress{it->id, time});
            // Leaving at once matters: the handler may register or unregister, which can
            // invalidate the iterator.
            return true;
        }
    }
    return false;
}

} // namespace quorbi
