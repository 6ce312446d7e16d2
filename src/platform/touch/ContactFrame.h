#pragma once

#include <cstdint>
#include <vector>

namespace quorbi::touch {

// One finger as the touchpad reported it in one frame.
struct TouchContact {
    // Stable for the life of the finger on the pad. Kernel tracking ids are never negative;
    // negative ids belong to fingers the pad counted but could not track (see
    // TouchFrameAssembler).
    std::int32_t identifier = 0;
    // On the surface, as opposed to hovering above it.
    bool touching = false;
    // Position in 0...1 of each axis's range (values just outside it are kept as reported).
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const TouchContact&, const TouchContact&) = default;
};

// Everything the pad reported between two synchronisation points.
struct ContactFrame {
    // Seconds on the clock of the device's event stamps (monotonic once the device is opened).
    double timestamp = 0.0;
    std::vector<TouchContact> contacts;

    friend bool operator==(const ContactFrame&, const ContactFrame&) = default;
};

} // namespace quorbi::touch
