/*
 * Turns the shared permission state into one yes-or-no answer and, while the permission is
 * missing, polls for it. A request checks twice, then shows the alert; if the user proceeds, a
 * repeating timer takes over and the callback is kept for it. The tick that finds the permission
 * granted removes the timer and finishes on a later event-loop turn, where the property changes,
 * the alert may be shown again and the callback runs.
 */
#include "triggers/PermissionsCoordinator.h"

#include "shared/AppLogger.h"

#include <QTimer>

namespace quorbi::triggers {

PermissionsCoordinator::PermissionsCoordinator(std::shared_ptr<PermissionState> permissions, QObject* parent)
    : QObject(parent)
    , m_permissions(permissions ? std::move(permissions) : std::make_shared<PermissionState>())
{
}

void PermissionsCoordinator::setHasPermissions(bool value)
{
    if (m_hasPermissions == value)
        return;
    m_hasPermissions = value;
    emit hasPermissionsChanged();
}

bool PermissionsCoordinator::checkAndRequestPermissions(std::function<void()> onGranted)
{
    if (m_permissions->checkAccessibilityPermission()) {
        setHasPermissions(true);
        if (onGranted)
            onGranted();
        return true;
    }
    AppLogger::app().error("First permission check failed, verifying before showing alert...");
    // A cached true may be believed but a refusal is not, so this second call can still answer
    // differently from the first.
    const bool second = m_permissions->checkAccessibilityPermission();
    AppLogger::app().info("Second permission check result: %{bool}d", second);
    if (second) {
        AppLogger::app().info("Second check passed - permissions are actually granted");
        setHasPermissions(true);
        if (onGranted)
            onGranted();
        return true;
    }
    AppLogger::app().error("Permissions verified as not granted - showing alert to user");
    switch (m_permissions->showAccessibilityPermissionAlert()) {
    case AccessibilityAlertResult::proceed:
        startMonitoring(std::move(onGranted));
        return true;
    case AccessibilityAlertResult::alreadyShown:
        return true;
    case AccessibilityAlertResult::declined:
        return false;
    }
    return false;
}

void PermissionsCoordinator::startMonitoring(std::function<void()> onGranted)
{
    // A running monitor keeps the callback it was started with; the one passed here is dropped.
    if (m_monitoringTimer)
        return;
    m_onGranted = std::move(onGranted);
    m_monitoringTimer = new QTimer(this);
    m_monitoringTimer->setInterval(monitoringIntervalMs);
    connect(m_monitoringTimer, &QTimer::timeout, this, &PermissionsCoordinator::monitoringTick);
    m_monitoringTimer->start();
}

void PermissionsCoordinator::monitoringTick()
{
    if (!m_monitoringTimer || m_permissions->isModalAlertRunning())
        return;
    if (!m_permissions->checkAccessibilityPermission())
        return;
    m_monitoringTimer->stop();
    // The tick normally runs inside this timer's own timeout signal, so deleting it outright would
    // destroy the sender mid-emission.
    m_monitoringTimer->deleteLater();
    m_monitoringTimer = nullptr;
    std::function<void()> onGranted = std::move(m_onGranted);
    m_onGranted = {};
    // With `this` as the context, the queued call is discarded if the coordinator is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, onGranted] {
            setHasPermissions(true);
            m_permissions->clearAccessibilityAlertShown();
            if (onGranted)
                onGranted();
        },
        Qt::QueuedConnection);
}

} // namespace quorbi::triggers
