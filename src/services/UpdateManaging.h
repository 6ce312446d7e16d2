#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace quorbi {

// The software updater as the program's users reach it: the automatic-check switch, the date of
// the last check, and a manual check with its three-second busy flag. GUI thread.
class UpdateManaging : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;
    // True for three seconds after each manual check was asked for.
    virtual bool isCheckingForUpdates() const = 0;
    virtual void checkForUpdates() = 0;

signals:
    // Both turns of the busy flag.
    void isCheckingForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void lastUpdateCheckDateChanged();
    // Observers redraw: sent before the automatic-check switch is written and after the busy
    // flag goes down at the end of its window (not when it goes up).
    void changed();
};

} // namespace quorbi
