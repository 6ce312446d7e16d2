#include "platform/store/StoreLocation.h"

#include "platform/store/StoreFiles.h"

#include <QDir>
#include <QStandardPaths>

namespace quorbi::store {

QString StoreLocation::dataFolder()
{
    // The generic location honours XDG_DATA_HOME; the folder name is fixed, not taken from
    // the application name, so tools and tests find it without a QCoreApplication.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("quorbi"));
}

QString StoreLocation::defaultStorePath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("default.store"));
}

bool StoreLocation::makeDataFolder(QString* error)
{
    return StoreFiles::makePrivateFolder(dataFolder(), error);
}

} // namespace quorbi::store
