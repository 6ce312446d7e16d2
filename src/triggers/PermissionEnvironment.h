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

// What the permission helpers ask of the system, replaceable as a whole so tests answer for it:
// whether global input works (the stand-in for Accessibility trust), a modal alert, and opening
// the desktop's settings at a pane (named by the link the program uses for it).
struct PermissionEnvironment {
    std::function<bool()> isInputTrusted;
    // Index of the button chosen, or -1 when the alert was dismissed another way.
    std::function<int(const PermissionAlert&)> runAlert;
    std::function<void(const QString& link)> openSettings;

    // The environment in force: the real one until a test installs another.
    static PermissionEnvironment& current();
    // Replaces the environment; members left empty keep their current behaviour.
    static void install(PermissionEnvironment environment);
    static void restoreSystem();
    static PermissionEnvironment system();
};

} // namespace quorbi::triggers
