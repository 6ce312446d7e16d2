#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace quorbi::triggers {

// The mouse-chord manager as the trigger coordinator holds it.
class MouseShortcutManaging : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The X server time of the input that fired the trigger now being announced
    // (or of the last one); 0 before any, or when it was not known. A window opened for the
    // trigger asks for the focus as of this time.
    virtual std::uint32_t lastTriggerTime() const { return 0; }

    // The stored chord text; false (and nothing changed) when it is not a chord.
    virtual bool registerPattern(const QString& text) = 0;
    // No chord: detection off, the tap stays and passes everything.
    virtual void clearPattern() = 0;
    virtual void setupEventTap() = 0;

signals:
    // The configured mouse-button chord was performed. Sent on the GUI thread on a later turn of
    // the event loop than the button event.
    void mouseShortcutTriggered();
};

} // namespace quorbi::triggers
