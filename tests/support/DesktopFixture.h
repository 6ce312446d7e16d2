#pragma once

// Desktop entries, default handlers and a recording program for tests of launching and
// discovery. The folders come from the environment the test's CTest entry sets (GLib reads
// the XDG variables once per process): $XDG_DATA_HOME (set by the test main), the folders of
// $XDG_DATA_DIRS and $XDG_CONFIG_HOME. Everything is written before the first GIO call.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quorbi {

// One start of the recording program: its arguments after the name it was given, and whether
// DATABASE_URL reached it.
struct LaunchRecord {
    QStringList arguments;
    bool sawDatabaseUrl = false;
};

class DesktopFixture {
public:
    static QString dataHome();
    static QStringList dataDirs();
    static QString configHome();

    // Empties the data folders of $XDG_DATA_DIRS (they live in the build tree and outlast a
    // run) and gives the first of them the machine's MIME database, so content types resolve.
    static void resetDataDirs();

    // Writes `dataFolder`/applications/`relative`.desktop ("sub/name" for a subfolder) with a
    // [Desktop Entry] group made of `keys` (one "Key=Value" a line); returns its path.
    static QString writeEntry(const QString& dataFolder, const QString& relative, const QString& keys);
    // An application entry whose Exec runs the recorder under `name`, then `execTail` (field
    // codes, own arguments).
    static QString writeRecordingEntry(const QString& dataFolder, const QString& relative, const QString& name,
                                       const QString& execTail = QStringLiteral("%U"),
                                       const QString& extraKeys = QString());
    // $XDG_CONFIG_HOME/mimeapps.list with these defaults (content type -> desktop-file ID).
    static void writeDefaults(const QMap<QString, QString>& defaults);

    // The recorder: a shell script that writes each start into recordFolder() as one file.
    // Its first argument names the record; the rest are recorded.
    static QString recorderPath();
    // A program named `name` that records its starts under `name`; returns its path.
    static QString writeRecordingProgram(const QString& name);
    static QString recordFolder();
    // The starts recorded under `name` so far, oldest first.
    static QList<LaunchRecord> records(const QString& name);
    // Waits (processing events) until `count` starts are recorded under `name`; false when they
    // never come.
    static bool waitForRecords(const QString& name, int count = 1);
    static void clearRecords();
};

} // namespace quorbi
