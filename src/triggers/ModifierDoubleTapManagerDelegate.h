#pragma once

namespace quorbi::triggers {

// Told when the configured modifier has been tapped twice, cleanly. Called on the GUI thread on
// a later turn of the event loop than the key event.
class ModifierDoubleTapManagerDelegate {
public:
    virtual ~ModifierDoubleTapManagerDelegate() = default;
    virtual void modifierDoubleTapDetected() = 0;
};

} // namespace quorbi::triggers
