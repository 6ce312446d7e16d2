#pragma once

#include "triggers/HotkeyText.h"

class QKeyEvent;

namespace quorbi::triggers {

// A Qt key event in the form the hot-key text matches against: the key code through the macOS
// key-code table from the event's keysym (from its Qt key when it carries none, as on the
// offscreen platform); Shift, Control, Alt and Meta as Shift, Control, Option and Command; and
// what the key types with at most Shift applied.
HotkeyKeyEvent hotkeyKeyEvent(const QKeyEvent& event);

} // namespace quorbi::triggers
