/*
 * Sets up throwaway desktop data for tests and reads back which programs were launched. The
 * folders come from the XDG environment variables, which must be set before use. Desktop entries
 * and programs written here run a shell script that stores its arguments as a record file instead
 * of doing real work. A test clears old records, launches something, waits for the expected number
 * and then inspects the parsed records.
 */
#include "support/DesktopFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace quorbi {

namespace {

bool writeFile(const QString& path, const QByteArray& contents)
{
    // Parent folders are made first because QFile creates the file but not its path; this also
    // lets entry names contain subfolders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(contents) == contents.size();
}

} // namespace

QString DesktopFixture::dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

QStringList DesktopFixture::dataDirs()
{
    // Empty parts are dropped, so a stray colon doesn't become an empty path that resetDataDirs
    // would try to handle.
    return qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
}

QString DesktopFixture::configHome()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

void DesktopFixture::resetDataDirs()
{
    const QStringList dirs = dataDirs();
    for (const QString& dir : dirs) {
        // Only folders of the build tree, never a system folder by mistake.
        if (!dir.contains(QLatin1String("/tests/")))
            qFatal("XDG_DATA_DIRS must name test folders only: %s", qPrintable(dir));
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
    }
    // MIME types are looked up below the data folders, so the system's database is linked into the
    // first one. It has to follow the loop, which empties that folder.
    if (!dirs.isEmpty())
        QFile::link(QStringLiteral("/usr/share/mime"), dirs.first() + QStringLiteral("/mime"));
}

QString DesktopFixture::writeEntry(const QString& dataFolder, const QString& relative, const QString& keys)
{
    const QString path = dataFolder + QStringLiteral("/applications/") + relative + QStringLiteral(".desktop");
    writeFile(path, ("[Desktop Entry]\n" + keys + "\n").toUtf8());
    return path;
}

QString DesktopFixture::writeRecordingEntry(const QString& dataFolder, const QString& relative, const QString& name,
                                            const QString& execTail, const QString& extraKeys)
{
    // The name serves twice, as the visible Name and as the recorder's first argument, under which
    // records() finds the launch. With "mail" and "%u" the command ends in "mail %u"; the
    // multi-argument arg() doesn't expand markers inside inserted text.
    const QString keys =
        QStringLiteral("Type=Application\nName=%1\nExec=%2 %1 %3\n%4").arg(name, recorderPath(), execTail, extraKeys);
    return writeEntry(dataFolder, relative, keys);
}

void DesktopFixture::writeDefaults(const QMap<QString, QString>& defaults)
{
    QByteArray text = "[Default Applications]\n";
    // Map values are entry names without their suffix, which is added here; the file is replaced
    // as a whole on each call.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        text += (it.key() + u'=' + it.value() + QStringLiteral(".desktop\n")).toUtf8();
    writeFile(configHome() + QStringLiteral("/mimeapps.list"), text);
}

QString DesktopFixture::recordFolder()
{
    return dataHome() + QStringLiteral("/launch-records");
}

QString DesktopFixture::recorderPath()
{
    const QString path = dataHome() + QStringLiteral("/bin/record-launch");
    // The script is created on first use and reused afterwards, so callers can ask for the path
    // freely.
    if (QFileInfo::exists(path))
        return path;
    // The script doesn't create its output folder itself, so the folder must exist before the
    // first launch.
    QDir().mkpath(recordFolder());
    // Arguments are written NUL-separated after one line that says whether DATABASE_URL came
    // along; the file appears under its final name only when complete.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "name=\"$1\"; shift\n"
                       "dir='%1'\n"
                       "tmp=\"$dir/.$name.$$\"\n"
                       "if [ -n \"${DATABASE_URL+set}\" ]; then echo env:set; else echo env:unset; fi > \"$tmp\"\n"
                       "for a in \"$@\"; do printf '%s\\000' \"$a\" >> \"$tmp\"; done\n"
                       "mv \"$tmp\" \"$dir/$name.$(date +%s%N).$$.record\"\n")
            .arg(recordFolder());
    // The unfinished file starts with a dot, which keeps it out of the listing in records() until
    // mv renames it within the same folder. Nanoseconds and the process id in the final name keep
    // launches apart.
    writeFile(path, script.toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString DesktopFixture::writeRecordingProgram(const QString& name)
{
    const QString path = dataHome() + QStringLiteral("/bin/") + name;
    // The wrapper hands its own name and then its unchanged arguments to the recorder, so a
    // program found by name leaves the same kind of record as a desktop entry.
    writeFile(path, QStringLiteral("#!/bin/sh\nexec '%1' '%2' \"$@\"\n").arg(recorderPath(), name).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QList<LaunchRecord> DesktopFixture::records(const QString& name)
{
    QDir dir(recordFolder());
    // Sorting by file name puts the records of one name in time order, since the timestamp follows
    // the name.
    QStringList files = dir.entryList({name + QStringLiteral(".*.record")}, QDir::Files, QDir::Name);
    QList<LaunchRecord> records;
    for (const QString& fileName : files) {
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray contents = file.readAll();
        const qsizetype newline = contents.indexOf('\n');
        LaunchRecord record;
        record.sawDatabaseUrl = contents.left(newline) == "env:set";
        QByteArray rest = contents.mid(newline + 1);
        // Each argument ends in NUL, so the last one is cut before splitting: "a\0b\0" must give
        // two arguments and not a third, empty one.
        if (rest.endsWith('\0'))
            rest.chop(1);
        // The uncut contents are tested here, because a single empty argument leaves rest empty
        // after the cut. That launch gets one empty argument, while a launch without arguments
        // gets none.
        if (!contents.mid(newline + 1).isEmpty()) {
            for (const QByteArray& argument : rest.split('\0'))
                record.arguments << QString::fromUtf8(argument);
        }
        records << record;
    }
    return records;
}

bool DesktopFixture::waitForRecords(const QString& name, int count)
{
    // qWaitFor keeps the event loop running while it polls, for up to 20 seconds. More records
    // than asked for also count as success.
    return QTest::qWaitFor([&] { return records(name).size() >= count; }, 20000);
}

void DesktopFixture::clearRecords()
{
    QDir dir(recordFolder());
    // Hidden files are included so that the recorder's unfinished dot files go too.
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(file);
}

} // namespace quorbi
