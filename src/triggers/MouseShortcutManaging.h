#pragma once

#include <QString>

#include <cstdint>

namespace quorbi::triggers {

class MouseShortcutManagerDelegate;

// The mouse-chord manager as the trigger coordinator holds it.
class MouseShortcutManaging {
public:
    virtual ~MouseShortcutManaging() = default;

    virtual MouseShortcutManagerDelegate* delegate() const = 0;
    // Not owned; it must outlive the manager or be replaced by nullptr before it goes.
    virtual void setDelegate(MouseShortcutManagerDelegate* delegate) = 0;

    // The X server time of the input that fired the trigger now being handed to the delegate
    // (or of the last one); 0 before any, or when it was not known. A window opened for the
    // trigger asks for the focus as of this time.
    virtual std::uint32_t lastTriggerTime() const { return 0; }

    // The stored chord text; false (and nothing changed) when it is not a chord.
    virtual bool registerPattern(const QString& text) = 0;
    // No chord: detection off, the tap stays and passes everything.
    virtual void clearPattern() = 0;
    virtual void setupEventTap() = 0;
};

} // namespace quorbi::triggers
