#pragma once

// Records the windows asked to move to the current desktop.
#include "platform/x11/DesktopPlacing.h"

#include <vector>

namespace quorbi {

class FakeDesktopPlacing : public x11::DesktopPlacing {
public:
    void moveToCurrentDesktop(std::uint32_t window) override { moved.push_back(window); }

    std::vector<std::uint32_t> moved;
};

} // namespace quorbi
