#pragma once

#include <QString>

namespace quorbi::triggers {

class MouseShortcutManagerDelegate;

// The mouse-chord manager as the trigger coordinator holds it.
class MouseShortcutManaging {
public:
    virtual ~MouseShortcutManaging() = default;

    virtual MouseShortcutManagerDelegate* delegate() const = 0;
    // Not owned; it must outlive the manager or be replaced by nullptr before it goes.
    virtual void setDelegate(MouseShortcutManagerDelegate* delegate) = 0;

    // The stored chord text; false (and nothing changed) when it is not a chord.
    virtual bool registerPattern(const QString& text) = 0;
    // No chord: detection off, the tap stays and passes everything.
    virtual void clearPattern() = 0;
    virtual void setupEventTap() = 0;
};

} // namespace quorbi::triggers
