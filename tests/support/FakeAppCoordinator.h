#pragma once

namespace quorbi {

// A trigger coordinator that counts what the ring's window and model announce to it. The test
// connects it to their signals as the coordinator connects itself.
class FakeAppCoordinator final {
public:
    void registerInMenuHotkeys() { ++registerCount; }
    void unregisterInMenuHotkeys() { ++unregisterCount; }
    void refreshItemHotkeys() { ++refreshItemHotkeysCount; }

    int registerCount = 0;
    int unregisterCount = 0;
    int refreshItemHotkeysCount = 0;
};

} // namespace quorbi
