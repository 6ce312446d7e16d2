/*
 * Decides whether global input is available, remembers a positive answer in the settings, and
 * shows the alerts about missing permissions. refreshAccessibilityPermission() does the probe and
 * keeps the stored key in step; checkAccessibilityPermission() is the cheaper way in, which may
 * answer from that key. Both alerts go through runAlert(), and the environment callbacks do all
 * the work outside the settings.
 */
#include "triggers/PermissionState.h"

#include "shared/symbols/Symbols.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>

namespace quorbi::triggers {

namespace {

const QString cachedPermissionKey = QStringLiteral("quorbi.accessibility.permissions.cached");
// What the desktop's settings program is opened for; it has no page of its own for either.
const QString inputAccessTopic = QStringLiteral("global input access");
const QString terminalControlTopic = QStringLiteral("terminal control");

QSettings userDefaults()
{
    return QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"));
}

} // namespace

// Empty means nothing is stored, which is the usual state without access:
// refreshAccessibilityPermission() stores only true and otherwise removes the key.
std::optional<bool> cachedAccessibilityPermission()
{
    const QSettings defaults = userDefaults();
    if (!defaults.contains(cachedPermissionKey))
        return std::nullopt;
    return defaults.value(cachedPermissionKey).toBool();
}

// Draws a 64 by 64 rounded square with a 38-pixel glyph centred on it: 13 + 38 + 13 = 64.
QImage makeAccessibilityAlertIcon()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, 64, 64), 14, 14);
    painter.fillPath(square, QColor(0, 122, 255));
    // Without the glyph (a broken resource) the blue square stands alone.
    const QImage hand = Symbols::tinted(QStringLiteral("hand.raised.fill"), 38, Qt::white, 1.0);
    if (!hand.isNull())
        painter.drawImage(QRectF(13, 13, 38, 38), hand);
    return image;
}

PermissionState::PermissionState(PermissionEnvironment environment)
    : m_environment(std::move(environment))
{
    // Calling an empty std::function throws, so each missing callback gets a harmless answer: no
    // access, alert dismissed, nothing opened. The other methods can then call them unchecked.
    if (!m_environment.isInputTrusted)
        m_environment.isInputTrusted = [] { return false; };
    if (!m_environment.runAlert)
        m_environment.runAlert = [](const PermissionAlert&) { return -1; };
    if (!m_environment.openSettings)
        m_environment.openSettings = [](const QString&) {};
}

int PermissionState::runAlert(const PermissionAlert& alert)
{
    // Set around the call because the alert can run a nested event loop, during which other code
    // of the program may look at this flag.
    m_modalAlertRunning = true;
    const int answer = m_environment.runAlert(alert);
    m_modalAlertRunning = false;
    return answer;
}

bool PermissionState::refreshAccessibilityPermission()
{
    const bool trusted = m_environment.isInputTrusted();
    m_hasCheckedAccessibility = true;
    // Setting or removing a key, even to what is stored, has the whole settings file written out
    // again (and synced to disk); a start would do that every time.
    QSettings defaults = userDefaults();
    // A missing key and a stored false both differ from true, so either one leads to a write; a
    // stored true is left alone.
    if (trusted && cachedAccessibilityPermission() != std::optional<bool>(true))
        defaults.setValue(cachedPermissionKey, true);
    else if (!trusted && defaults.contains(cachedPermissionKey))
        defaults.remove(cachedPermissionKey);
    return trusted;
}

bool PermissionState::checkAccessibilityPermission()
{
    // A true stored by an earlier run does not count until this object has probed once. After that
    // it is believed without a new probe, so a later loss of access shows only through
    // refreshAccessibilityPermission(). Without access the key is absent, and each call probes
    // again.
    if (m_hasCheckedAccessibility && cachedAccessibilityPermission() == std::optional<bool>(true))
        return true;
    return refreshAccessibilityPermission();
}

AccessibilityAlertResult PermissionState::showAccessibilityPermissionAlert()
{
    // Probes anew instead of using the stored answer, so access gained since the last check avoids
    // the alert.
    if (refreshAccessibilityPermission())
        return AccessibilityAlertResult::proceed;
    if (m_accessibilityAlertShown)
        return AccessibilityAlertResult::alreadyShown;
    // Set before the alert opens, so that a second call made while it is on screen returns
    // alreadyShown instead of stacking another. It is not cleared here, whatever the answer.
    m_accessibilityAlertShown = true;
    PermissionAlert alert;
    alert.messageText = QStringLiteral("Accessibility Permissions Required");
    alert.informativeText =
        QStringLiteral("Quorbi needs global input access to monitor global hotkeys. On Linux this takes an X11 "
                       "session with the XInput 2.1 extension; a pure Wayland session offers no global input, so "
                       "choose an X11 (Xorg) session when you log in.\n\n"
                       "Click \"Open Settings\" to open your desktop's settings.");
    alert.buttons = {QStringLiteral("Open Settings"), QStringLiteral("Quit")};
    alert.icon = makeAccessibilityAlertIcon();
    // Both "Quit" (1) and a dismissal (-1) count as declined; acting on that is left to the
    // caller.
    if (runAlert(alert) != 0)
        return AccessibilityAlertResult::declined;
    m_environment.openSettings(inputAccessTopic);
    // So proceed does not prove access: it is also the answer once the settings have been asked
    // for.
    return AccessibilityAlertResult::proceed;
}

// Unlike the accessibility alert, this has no once-only guard and appears at each call; the caller
// decides how often.
void PermissionState::showAutomationPermissionAlert(const QString& terminalName, const QImage& icon)
{
    PermissionAlert alert;
    alert.messageText = QStringLiteral("Automation Permission Needed for ") + terminalName;
    alert.informativeText = QStringLiteral("Quorbi isn't allowed to control ") + terminalName
        + QStringLiteral(" yet, so commands will open in a new ") + terminalName
        + QStringLiteral(" window via a script file instead.\n\nOn Linux, Quorbi cannot open commands directly in ")
        + terminalName + QStringLiteral(", so every command opens this way.");
    alert.buttons = {QStringLiteral("Open Settings"), QStringLiteral("Not Now")};
    alert.icon = icon;
    // Any other answer just closes the alert, and the caller is not told which one was given.
    if (runAlert(alert) == 0)
        m_environment.openSettings(terminalControlTopic);
}

} // namespace quorbi::triggers
