#pragma once

#include "base/Result.h"

#include <QString>

namespace quorbi::desktop {

// Starting the program at login through the user's XDG autostart folder: the entry
// $XDG_CONFIG_HOME/autostart/quorbi.desktop that runs this program.
class Autostart {
public:
    using Outcome = base::Result<void, QString>;

    // $XDG_CONFIG_HOME (or ~/.config) + "/autostart/quorbi.desktop", read from the environment.
    static QString defaultFilePath();

    // `programPath` is the absolute path the entry runs.
    Autostart(QString filePath, QString programPath);

    const QString& filePath() const { return m_filePath; }

    // The entry exists, is not Hidden=true and its Exec names this program. An entry left
    // behind by a program that has moved reads as not enabled.
    bool isEnabled() const;

    // Writes the entry (atomically, replacing whatever was there); the file error's text when
    // it cannot be written.
    Outcome enable() const;

    // Removes the entry; one that is not there is already removed.
    Outcome disable() const;

private:
    QString m_filePath;
    QString m_programPath;
};

} // namespace quorbi::desktop
