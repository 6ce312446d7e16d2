/*
 * Sorts applications into system and external by comparing cleaned paths as text, so symbolic
 * links are not resolved. Data folders are filtered first: relative ones, the user's own and those
 * of add-on installers drop out, and the rest become applications folders. An entry is then a
 * system one when it lies below such a folder.
 */
#include "viewmodels/ApplicationCategory.h"

#include <QDir>

namespace quorbi {

namespace {

bool isWithin(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(folder);
    // The added slash keeps siblings apart: /usr/share holds /usr/share/applications but not
    // /usr/share2. The root folder already ends in a slash and gets no second one.
    return path == clean || path.startsWith(clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/'));
}

// Data folders that hold other people's programs, not the system's own.
bool isExportFolder(const QString& dataDir)
{
    return isWithin(dataDir, QStringLiteral("/usr/local")) || dataDir.contains(QLatin1String("/flatpak/"))
        || dataDir.endsWith(QLatin1String("/flatpak")) || isWithin(dataDir, QStringLiteral("/var/lib/snapd"))
        || isWithin(dataDir, QStringLiteral("/snap"));
}

} // namespace

QStringList ApplicationCategory::systemApplicationFolders(const QStringList& dataDirs, const QString& home,
                                                          const QString& dataHome)
{
    QStringList folders;
    for (const QString& dir : dataDirs) {
        if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
            continue;
        const QString clean = QDir::cleanPath(dir);
        // An empty `home` or `dataHome` excludes nothing, because isWithin answers false for an
        // empty folder.
        if (isWithin(clean, home) || isWithin(clean, dataHome) || isExportFolder(clean))
            continue;
        folders << clean + QStringLiteral("/applications");
    }
    return folders;
}

QStringList ApplicationCategory::systemApplicationFolders()
{
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // isExportFolder drops the first of these two again, which leaves /usr/share/applications.
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return systemApplicationFolders(dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts), QDir::homePath(), dataHome);
}

AppCategory ApplicationCategory::categoryOf(const QString& entryPath, const QStringList& systemApplicationFolders)
{
    if (entryPath.isEmpty() || !QDir::isAbsolutePath(entryPath))
        return AppCategory::external;
    const QString path = QDir::cleanPath(entryPath);
    for (const QString& folder : systemApplicationFolders) {
        // isWithin also accepts the folder itself, which is not an entry inside it.
        if (path != folder && isWithin(path, folder))
            return AppCategory::system;
    }
    return AppCategory::external;
}

} // namespace quorbi
