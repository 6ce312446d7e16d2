#pragma once

#include "radial/AppCoordinating.h"

namespace quorbi {

// A trigger coordinator that counts the requests of the ring's window and model.
class FakeAppCoordinator final : public AppCoordinating {
public:
    void registerInMenuHotkeys() override { ++registerCount; }
    void unregisterInMenuHotkeys() override { ++unregisterCount; }
    void refreshItemHotkeys() override { ++refreshItemHotkeysCount; }

    int registerCount = 0;
    int unregisterCount = 0;
    int refreshItemHotkeysCount = 0;
};

} // namespace quorbi
