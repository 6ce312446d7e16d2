#pragma once

#include "triggers/PermissionState.h"

#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace quorbi::triggers {

// Watches for the permission while it is missing and calls back once it is there.
class PermissionsCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasPermissions READ hasPermissions NOTIFY hasPermissionsChanged)
public:
    static constexpr int monitoringIntervalMs = 2000;

    // `permissions` is the program's one permission state, shared with the trigger managers.
    explicit PermissionsCoordinator(std::shared_ptr<PermissionState> permissions = std::make_shared<PermissionState>(),
                                    QObject* parent = nullptr);

    bool hasPermissions() const { return m_hasPermissions; }
    // The repeating check timer while monitoring runs, else null.
    QTimer* monitoringTimer() const { return m_monitoringTimer; }

    // True: go on (granted, sent to the settings, or the alert was already shown); false: the
    // user chose to quit. `onGranted` runs at once when granted, or later from the monitor.
    bool checkAndRequestPermissions(std::function<void()> onGranted);
    // Starts the 2-second monitor unless it already runs.
    void startMonitoring(std::function<void()> onGranted);

    // One tick of the monitor (what its timer runs).
    void monitoringTick();

signals:
    void hasPermissionsChanged();

private:
    void setHasPermissions(bool value);

    std::shared_ptr<PermissionState> m_permissions;
    bool m_hasPermissions = false;
    QTimer* m_monitoringTimer = nullptr;
    std::function<void()> m_onGranted;
};

} // namespace quorbi::triggers
