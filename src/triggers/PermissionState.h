#pragma once

#include "triggers/PermissionEnvironment.h"

#include <QImage>
#include <QString>

#include <optional>

namespace quorbi::triggers {

// Global triggers need working global input (here: the X11 input layer, standing in for the
// Accessibility trust they were designed around). The checks below answer cheaply whether it
// works, explain a missing permission in an alert of the program's own, and remember the last
// answer under the user-defaults key "quorbi.accessibility.permissions.cached".

enum class AccessibilityAlertResult {
    proceed, // trusted already, or the user chose to open the settings
    alreadyShown, // the alert was shown before and is not shown again
    declined, // the user chose "Quit"
};

// None when the cached key is absent, else its value.
std::optional<bool> cachedAccessibilityPermission();
QImage makeAccessibilityAlertIcon();

// The permission checks and alerts together with what they remember for the life of the
// program: whether the system has been asked yet, whether the Accessibility alert has been
// shown, and whether a modal alert is running. The program makes one and hands it to every part
// that checks or explains the permission, so each of those holds once for the whole program.
// Main thread only.
class PermissionState {
public:
    // Members of `environment` left empty answer as nobody would: not trusted, the alert
    // dismissed, nothing opened.
    explicit PermissionState(PermissionEnvironment environment = PermissionEnvironment::system());

    // The cheap check: after the first question to the system, a cached true is believed.
    bool checkAccessibilityPermission();
    // Always asks the system.
    bool refreshAccessibilityPermission();
    AccessibilityAlertResult showAccessibilityPermissionAlert();
    // The alert explaining that a terminal refused to be controlled; `icon` null: the default icon.
    void showAutomationPermissionAlert(const QString& terminalName, const QImage& icon = {});

    bool hasCheckedAccessibility() const { return m_hasCheckedAccessibility; }
    bool isAccessibilityAlertShown() const { return m_accessibilityAlertShown; }
    // The permission was found granted after the alert: losing it again may be explained again.
    void clearAccessibilityAlertShown() { m_accessibilityAlertShown = false; }
    // A modal alert runs its own event loop; the permission monitor does not tick inside it.
    bool isModalAlertRunning() const { return m_modalAlertRunning; }

private:
    int runAlert(const PermissionAlert& alert);

    PermissionEnvironment m_environment;
    bool m_hasCheckedAccessibility = false;
    bool m_accessibilityAlertShown = false;
    bool m_modalAlertRunning = false;
};

} // namespace quorbi::triggers
