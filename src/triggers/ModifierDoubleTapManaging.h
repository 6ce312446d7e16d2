#pragma once

#include <QString>

#include <cstdint>

namespace quorbi::triggers {

class ModifierDoubleTapManagerDelegate;

// The modifier double-tap manager as the trigger coordinator holds it.
class ModifierDoubleTapManaging {
public:
    virtual ~ModifierDoubleTapManaging() = default;

    virtual ModifierDoubleTapManagerDelegate* delegate() const = 0;
    // Not owned; it must outlive the manager or be replaced by nullptr before it goes.
    virtual void setDelegate(ModifierDoubleTapManagerDelegate* delegate) = 0;

    // The X server time of the input that fired the trigger now being handed to the delegate
    // (or of the last one); 0 before any, or when it was not known. A window opened for the
    // trigger asks for the focus as of this time.
    virtual std::uint32_t lastTriggerTime() const { return 0; }

    // "Command", "Option", "Control" or "Shift"; false for any other text.
    virtual bool registerModifier(const QString& name) = 0;
    virtual void unregister() = 0;
    virtual void setupEventTap() = 0;
};

} // namespace quorbi::triggers
