#pragma once

#include <QObject>
#include <QString>

namespace quorbi::triggers {

// What the trigger coordinator uses of the trackpad gesture manager.
class TrackpadGestureManaging : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes the stored text of a gesture; false (nothing changed) for an unknown text.
    virtual bool registerGesture(const QString& text) = 0;
    virtual void unregisterGesture() = 0;
    virtual void startListening() = 0;
    virtual void stopListening() = 0;

signals:
    // The registered gesture was recognised. Sent on the GUI thread on a later turn of the event
    // loop than the frame that completed it.
    void trackpadGestureDetected();
};

} // namespace quorbi::triggers
