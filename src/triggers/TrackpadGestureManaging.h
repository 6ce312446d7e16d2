#pragma once

#include <QString>

namespace quorbi::triggers {

class TrackpadGestureManagerDelegate;

// What the trigger coordinator uses of the trackpad gesture manager.
class TrackpadGestureManaging {
public:
    virtual ~TrackpadGestureManaging() = default;

    virtual TrackpadGestureManagerDelegate* delegate() const = 0;
    // Not owned: the delegate must outlive the manager or be replaced before it goes.
    virtual void setDelegate(TrackpadGestureManagerDelegate* delegate) = 0;

    // Takes the stored text of a gesture; false (nothing changed) for an unknown text.
    virtual bool registerGesture(const QString& text) = 0;
    virtual void unregisterGesture() = 0;
    virtual void startListening() = 0;
    virtual void stopListening() = 0;
};

} // namespace quorbi::triggers
