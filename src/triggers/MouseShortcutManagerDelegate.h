#pragma once

namespace quorbi::triggers {

// Told when the configured mouse-button chord has been performed. Called on the GUI thread on a
// later turn of the event loop than the button event.
class MouseShortcutManagerDelegate {
public:
    virtual ~MouseShortcutManagerDelegate() = default;
    virtual void mouseShortcutTriggered() = 0;
};

} // namespace quorbi::triggers
