#pragma once

namespace quorbi {

// What the ring's window and model ask of the trigger coordinator: the keys that act only while
// the ring is shown (filter, menu cycle, launch keys).
class AppCoordinating {
public:
    virtual ~AppCoordinating() = default;

    virtual void registerInMenuHotkeys() = 0;
    virtual void unregisterInMenuHotkeys() = 0;
    // Registers the launch keys of the shown slots again while the ring is shown.
    virtual void refreshItemHotkeys() = 0;
};

} // namespace quorbi
