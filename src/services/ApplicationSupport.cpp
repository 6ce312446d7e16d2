/*
 * Joins the generic per-user data location with a fixed subfolder name; it creates nothing on
 * disk.
 */
#include "services/ApplicationSupport.h"

#include <QDir>
#include <QStandardPaths>

namespace quorbi {

QString ApplicationSupport::folder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("quorbi"));
}

} // namespace quorbi
