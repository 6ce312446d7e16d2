#pragma once

namespace quorbi {

// Who asked for the ring. Only the tray's "Show Menu" changes where it goes: the middle of the
// main screen's available area, whatever the launch position says.
enum class MenuShowSource {
    standard,
    mouseChord,
    menuBar,
};

} // namespace quorbi
