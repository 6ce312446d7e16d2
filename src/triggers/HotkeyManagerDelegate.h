#pragma once

#include <cstdint>

namespace quorbi::triggers {

// Receives every press of a registered hot key, by identifier (1 main, 2 filter, 3 menu cycle,
// 100 + menu index, 200 and up launch keys). Called on the GUI thread on a later turn of the
// event loop than the key event.
class HotkeyManagerDelegate {
public:
    virtual ~HotkeyManagerDelegate() = default;
    virtual void hotkeyPressed(std::uint32_t identifier) = 0;
};

} // namespace quorbi::triggers
