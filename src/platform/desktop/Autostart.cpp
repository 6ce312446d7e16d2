/*
 * Turns starting at login on and off by writing or deleting one desktop entry, and answers whether
 * it is on by reading that file again, so no state is cached. enable puts the program path into
 * the Exec line, and isEnabled compares the first word of that line with the path. Write and
 * delete failures come back as text in the Outcome.
 */
#include "platform/desktop/Autostart.h"

#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/ExecLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorbi::desktop {

namespace {

// A key-file value: backslashes and line breaks escaped, so a path cannot end the line (a
// leading blank, which an absolute path never has, would need one too).
QString keyFileValue(const QString& text)
{
    // One pass over the input, so a backslash added by an escape is not escaped again.
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    return escaped;
}

bool samePath(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // Resolves symbolic links, so a link and its target count as the same program. The canonical
    // path of a missing file is empty, and without the check for that two different missing files
    // would match.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString Autostart::defaultFilePath()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset variable and an empty one both lead to ~/.config.
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/autostart/quorbi.desktop");
}

Autostart::Autostart(QString filePath, QString programPath)
    : m_filePath(std::move(filePath))
    , m_programPath(std::move(programPath))
{
}

bool Autostart::isEnabled() const
{
    // Nothing for a missing file, one that is not an application entry, or Hidden=true.
    const auto entry = workspace::DesktopEntries::load(m_filePath);
    if (!entry)
        return false;
    const auto arguments = workspace::ExecLine::split(entry->exec);
    // Only the first word is compared, so an entry that runs this program with extra arguments
    // still counts as enabled.
    return arguments && samePath(arguments->first(), m_programPath);
}

Autostart::Outcome Autostart::enable() const
{
    const QString folder = QFileInfo(m_filePath).path();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Cannot create the folder %1").arg(folder);
    // The path is encoded twice, and the order matters: quote makes it a single Exec argument,
    // then keyFileValue escapes the result for the file. The other way round, the file's escapes
    // would be quoted as if they were part of the path.
    const QString contents = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Quorbi\n"
                                            "Exec=%1\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(keyFileValue(workspace::ExecLine::quote(m_programPath)));
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = contents.toUtf8();
    // A short write is discarded. Until commit succeeds the data sits in a temporary file, so an
    // earlier entry stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

Autostart::Outcome Autostart::disable() const
{
    QFile file(m_filePath);
    if (!file.exists())
        return {};
    if (!file.remove())
        return file.errorString();
    return {};
}

} // namespace quorbi::desktop
