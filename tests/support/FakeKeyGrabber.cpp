#include "support/FakeKeyGrabber.h"

#include <algorithm>

namespace quorbi {

x11::HotKeyRegistration FakeKeyGrabber::registerHotKey(std::uint32_t macKeyCode, std::uint32_t carbonModifiers,
                                                       x11::HotKeyId id)
{
    ++m_registerCalls;
    if (const auto it = m_refused.find({macKeyCode, carbonModifiers}); it != m_refused.end())
        return {it->second, std::nullopt};
    const x11::HotKeyRef ref = m_nextRef++;
    m_registrations.push_back({ref, macKeyCode, carbonModifiers, id});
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
    m_refused[{keyCode, modifiers}] = status;
}

bool FakeKeyGrabber::press(std::uint32_t keyCode, std::uint32_t modifiers)
{
    for (auto it = m_registrations.rbegin(); it != m_registrations.rend(); ++it) {
        if (it->keyCode == keyCode && it->modifiers == modifiers) {
            if (m_handler)
                m_handler(it->id);
            return true;
        }
    }
    return false;
}

} // namespace quorbi
