#pragma once

#include <QString>

namespace quorbi::update {

// What the updater's windows tell the rest of the program, so that an update can be made
// noticeable for a program that lives in the tray. Called on the GUI thread.
class UserDriverDelegate {
public:
    virtual ~UserDriverDelegate() = default;

    // Yes: an update found by a scheduled check is shown without taking focus.
    virtual bool supportsGentleScheduledUpdateReminders() const = 0;
    // An update is about to be shown; `userInitiated` is false for a scheduled check.
    virtual void willShowUpdate(const QString& displayVersion, bool userInitiated) = 0;
    // The user turned to the shown update (brought its window forward or answered it).
    virtual void didAttendToUpdate() = 0;
    // The update session ends: its windows are closing.
    virtual void willFinishUpdateSession() = 0;
};

} // namespace quorbi::update
