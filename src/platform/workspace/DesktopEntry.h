#pragma once

#include <QString>
#include <QStringList>

namespace quorbi::workspace {

// An application as its desktop entry describes it.
struct DesktopEntry {
    // The desktop-file ID without ".desktop" ("org.gnome.Nautilus", "kde-konsole" for
    // kde/konsole.desktop).
    QString id;
    // The absolute path of the .desktop file; empty for a program that has no entry of its own
    // (a terminal named by $TERMINAL or the x-terminal-emulator alternative).
    QString filePath;
    // The applications folder the entry was found in; empty when unknown.
    QString folder;
    // Name in the user's language, else the plain Name.
    QString name;
    // Icon as written: a theme icon name or an absolute path.
    QString icon;
    // Exec as written, after the key-file escapes (the argument quoting is still in it).
    QString exec;
    // StartupWMClass as written: the WM_CLASS the program's windows carry, when it says so.
    QString startupWMClass;
    // Categories as written ("Office", "Calendar", ...).
    QStringList categories;

    bool hasFile() const { return !filePath.isEmpty(); }

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

} // namespace quorbi::workspace
