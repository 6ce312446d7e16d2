/*
 * Builds a small desktop for the tests: recording entries spread over two data folders, plus the
 * user's default handlers. The first call to workspaceFixture does all the writing, and later
 * calls return the same folders without touching the disk. The data folders are reset before their
 * paths are read, and the entries are written before the defaults that refer to them by name.
 */
#include "support/WorkspaceFixture.h"

#include "support/DesktopFixture.h"

namespace quorbi {

const WorkspaceFixture& workspaceFixture()
{
    // A function-local static runs the lambda once, on the first call, even if several threads
    // arrive together.
    static const WorkspaceFixture fixture = [] {
        DesktopFixture::resetDataDirs();
        const QStringList dirs = DesktopFixture::dataDirs();
        // value() gives an empty string instead of failing when the list is shorter than two.
        WorkspaceFixture made{dirs.value(0), dirs.value(1)};
        DesktopFixture::writeRecordingEntry(made.systemData, QStringLiteral("firefox-esr"), QStringLiteral("firefox"),
                                            QStringLiteral("%U"),
                                            QStringLiteral("Icon=web-browser\nMimeType=x-scheme-handler/https;"));
        DesktopFixture::writeRecordingEntry(made.systemData, QStringLiteral("org.example.Files"),
                                            QStringLiteral("files"), QStringLiteral("%U"),
                                            QStringLiteral("MimeType=inode/directory;"));
        DesktopFixture::writeRecordingEntry(made.localData, QStringLiteral("org.example.Text"), QStringLiteral("text"),
                                            QStringLiteral("%F"), QStringLiteral("MimeType=text/plain;"));
        DesktopFixture::writeRecordingEntry(made.localData, QStringLiteral("Alacritty"), QStringLiteral("alacritty"),
                                            QStringLiteral("--title Alacritty"));
        // The quotes keep "My Profile" one argument; unquoted, the space would split it in two.
        DesktopFixture::writeRecordingEntry(made.localData, QStringLiteral("org.example.Term"), QStringLiteral("term"),
                                            QStringLiteral("--profile \"My Profile\""));
        // Opened through D-Bus activation, which the private bus (no service folders) refuses.
        DesktopFixture::writeRecordingEntry(made.systemData, QStringLiteral("org.example.Broken"),
                                            QStringLiteral("broken"), QStringLiteral("%U"),
                                            QStringLiteral("DBusActivatable=true"));
        // These names must match entries written above; inode/directory, for example, leads to
        // org.example.Files.
        DesktopFixture::writeDefaults({{QStringLiteral("x-scheme-handler/https"), QStringLiteral("firefox-esr")},
                                       {QStringLiteral("inode/directory"), QStringLiteral("org.example.Files")},
                                       {QStringLiteral("text/plain"), QStringLiteral("org.example.Text")}});
        return made;
    }();
    return fixture;
}

} // namespace quorbi
