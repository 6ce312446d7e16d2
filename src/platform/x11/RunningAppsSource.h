#pragma once

#include "platform/x11/RunningApplication.h"

#include <QList>
#include <QObject>

namespace quorbi::x11 {

// The running programs, kept current in the background so that reading them never waits for
// the X server.
class RunningAppsSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<RunningApplication> runningApplications() const = 0;

signals:
    // A program started or ended, or another one became active; several changes close together
    // arrive as one.
    void applicationsChanged();
};

} // namespace quorbi::x11
