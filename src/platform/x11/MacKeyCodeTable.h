#pragma once

#include <cstdint>
#include <optional>

namespace quorbi::x11 {

// The macOS virtual key codes the program stores and passes around, and the X keysym each one
// stands for on a US layout. The layer reaches X keycodes through the keysym, so a chord keeps
// its meaning (the "K" key, the "/" key) under whatever layout the user has.
class MacKeyCodeTable {
public:
    static std::optional<std::uint32_t> keysymForKeyCode(std::uint32_t macKeyCode);
    // The reverse; upper-case letter keysyms give their letter's key code.
    static std::optional<std::uint32_t> keyCodeForKeysym(std::uint32_t keysym);
};

} // namespace quorbi::x11
