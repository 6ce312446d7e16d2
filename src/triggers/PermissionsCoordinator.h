#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace quorbi::triggers {

// Global triggers need working global input (here: the X11 input layer, standing in for the
// Accessibility trust they were designed around). These helpers answer cheaply whether it
// works, explain a missing permission in an alert of the program's own, and remember the last
// answer under the user-defaults key "quorbi.accessibility.permissions.cached".

enum class AccessibilityAlertResult {
    proceed, // trusted already, or the user chose to open the settings
    alreadyShown, // the alert was shown before in this process and is not shown again
    declined, // the user chose "Quit"
};

// None when the cached key is absent, else its value.
std::optional<bool> cachedAccessibilityPermission();
// The cheap check: after the first question of the process, a cached true is believed.
bool checkAccessibilityPermission();
// Always asks the system.
bool refreshAccessibilityPermission();
AccessibilityAlertResult showAccessibilityPermissionAlert();
QImage makeAccessibilityAlertIcon();
// The alert explaining that a terminal refused to be controlled; `icon` null: the default icon.
void showAutomationPermissionAlert(const QString& terminalName, const QImage& icon = {});

// Process-wide state of the helpers, readable and resettable for tests.
bool hasCheckedAccessibility();
bool isAccessibilityAlertShown();
void resetAccessibilityProcessState();

// Watches for the permission while it is missing and calls back once it is there.
class PermissionsCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasPermissions READ hasPermissions NOTIFY hasPermissionsChanged)
public:
    static constexpr int monitoringIntervalMs = 2000;

    explicit PermissionsCoordinator(QObject* parent = nullptr);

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

    bool m_hasPermissions = false;
    QTimer* m_monitoringTimer = nullptr;
    std::function<void()> m_onGranted;
};

} // namespace quorbi::triggers
