#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorbi::triggers {

// A modal alert as the permission helpers describe it; the first button is the affirmative one.
struct PermissionAlert {
    QString messageText;
    QString informativeText;
    QStringList buttons;
    QImage icon; // null: the toolkit's own information icon
};

// What the permission checks ask of the system, replaceable as a whole so tests answer for it:
// whether global input works (the stand-in for Accessibility trust), a modal alert, and opening
// the desktop's settings program (`topic` names what the user went there for).
struct PermissionEnvironment {
    std::function<bool()> isInputTrusted;
    // Index of the button chosen, or -1 when the alert was dismissed another way.
    std::function<int(const PermissionAlert&)> runAlert;
    std::function<void(const QString& topic)> openSettings;

    // The real one: the X11 input layer, a message box and the desktop's settings program.
    static PermissionEnvironment system();
};

} // namespace quorbi::triggers
