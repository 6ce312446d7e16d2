#pragma once

namespace quorbi {

// Right and down move the selection clockwise, left and up counter-clockwise.
enum class ArrowKeyDirection {
    clockwise,
    counterClockwise,
};

} // namespace quorbi
