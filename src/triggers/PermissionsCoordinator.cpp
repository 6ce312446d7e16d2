#include "triggers/PermissionsCoordinator.h"

#include "shared/AppLogger.h"
#include "triggers/PermissionEnvironment.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QTimer>

namespace quorbi::triggers {

namespace {

const QString cachedPermissionKey = QStringLiteral("quorbi.accessibility.permissions.cached");
const QString accessibilitySettingsLink =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
const QString automationSettingsLink =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation");

bool processHasChecked = false;
bool processAlertShown = false;
// A modal alert runs its own event loop; the monitor does not tick inside it.
bool modalAlertRunning = false;

QSettings userDefaults()
{
    return QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"));
}

int runAlert(const PermissionAlert& alert)
{
    modalAlertRunning = true;
    const int answer = PermissionEnvironment::current().runAlert(alert);
    modalAlertRunning = false;
    return answer;
}

} // namespace

std::optional<bool> cachedAccessibilityPermission()
{
    const QSettings defaults = userDefaults();
    if (!defaults.contains(cachedPermissionKey))
        return std::nullopt;
    return defaults.value(cachedPermissionKey).toBool();
}

bool refreshAccessibilityPermission()
{
    const bool trusted = PermissionEnvironment::current().isInputTrusted();
    processHasChecked = true;
    QSettings defaults = userDefaults();
    if (trusted)
        defaults.setValue(cachedPermissionKey, true);
    else
        defaults.remove(cachedPermissionKey);
    return trusted;
}

bool checkAccessibilityPermission()
{
    if (processHasChecked && cachedAccessibilityPermission() == std::optional<bool>(true))
        return true;
    return refreshAccessibilityPermission();
}

QImage makeAccessibilityAlertIcon()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, 64, 64), 14, 14);
    painter.fillPath(square, QColor(0, 122, 255));
    // The raised-hand symbol belongs in the 38-point square at (13, 13); the program's own
    // symbol set has no such glyph, so the blue square stands alone.
    return image;
}

AccessibilityAlertResult showAccessibilityPermissionAlert()
{
    if (refreshAccessibilityPermission())
        return AccessibilityAlertResult::proceed;
    if (processAlertShown)
        return AccessibilityAlertResult::alreadyShown;
    processAlertShown = true;
    PermissionAlert alert;
    alert.messageText = QStringLiteral("Accessibility Permissions Required");
    alert.informativeText = QStringLiteral("Quorbi needs Accessibility permissions to monitor global hotkeys.\n\n"
                                           "Click \"Open Settings\" to grant permissions.");
    alert.buttons = {QStringLiteral("Open Settings"), QStringLiteral("Quit")};
    alert.icon = makeAccessibilityAlertIcon();
    if (runAlert(alert) != 0)
        return AccessibilityAlertResult::declined;
    PermissionEnvironment::current().openSettings(accessibilitySettingsLink);
    return AccessibilityAlertResult::proceed;
}

void showAutomationPermissionAlert(const QString& terminalName, const QImage& icon)
{
    PermissionAlert alert;
    alert.messageText = QStringLiteral("Automation Permission Needed for ") + terminalName;
    alert.informativeText = QStringLiteral("Quorbi isn't allowed to control ") + terminalName
        + QStringLiteral(" yet, so commands will open in a new ") + terminalName
        + QStringLiteral(" window via a script file instead.\n\nTo let Quorbi open commands "
                         "directly in ")
        + terminalName
        + QStringLiteral(", grant Automation access in System Settings > Privacy & Security > "
                         "Automation.");
    alert.buttons = {QStringLiteral("Open Settings"), QStringLiteral("Not Now")};
    alert.icon = icon;
    if (runAlert(alert) == 0)
        PermissionEnvironment::current().openSettings(automationSettingsLink);
}

bool hasCheckedAccessibility()
{
    return processHasChecked;
}

bool isAccessibilityAlertShown()
{
    return processAlertShown;
}

void resetAccessibilityProcessState()
{
    processHasChecked = false;
    processAlertShown = false;
    modalAlertRunning = false;
}

PermissionsCoordinator::PermissionsCoordinator(QObject* parent)
    : QObject(parent)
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
    if (checkAccessibilityPermission()) {
        setHasPermissions(true);
        if (onGranted)
            onGranted();
        return true;
    }
    AppLogger::app().error("First permission check failed, verifying before showing alert...");
    const bool second = checkAccessibilityPermission();
    AppLogger::app().info("Second permission check result: %{bool}d", second);
    if (second) {
        AppLogger::app().info("Second check passed - permissions are actually granted");
        setHasPermissions(true);
        if (onGranted)
            onGranted();
        return true;
    }
    AppLogger::app().error("Permissions verified as not granted - showing alert to user");
    switch (showAccessibilityPermissionAlert()) {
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
    if (!m_monitoringTimer || modalAlertRunning)
        return;
    if (!checkAccessibilityPermission())
        return;
    m_monitoringTimer->stop();
    m_monitoringTimer->deleteLater();
    m_monitoringTimer = nullptr;
    std::function<void()> onGranted = std::move(m_onGranted);
    m_onGranted = {};
    QMetaObject::invokeMethod(
        this,
        [this, onGranted] {
            setHasPermissions(true);
            processAlertShown = false;
            if (onGranted)
                onGranted();
        },
        Qt::QueuedConnection);
}

} // namespace quorbi::triggers
