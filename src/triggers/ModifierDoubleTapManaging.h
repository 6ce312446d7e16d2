#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace quorbi::triggers {

// The modifier double-tap manager as the trigger coordinator holds it.
class ModifierDoubleTapManaging : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The X server time of the input that fired the trigger now being announced
    // (or of the last one); 0 before any, or when it was not known. A window opened for the
    // trigger asks for the focus as of this time.
    virtual std::uint32_t lastTriggerTime() const { return 0; }

    // "Command", "Option", "Control" or "Shift"; false for any other text.
    virtual bool registerModifier(const QString& name) = 0;
    virtual void unregister() = 0;
    virtual void setupEventTap() = 0;

signals:
    // The configured modifier was tapped twice, cleanly. Sent on the GUI thread on a later turn
    // of the event loop than the key event.
    void modifierDoubleTapDetected();
};

} // namespace quorbi::triggers
