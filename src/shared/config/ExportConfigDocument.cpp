/*
 * Saves finished bytes to a file and loads them back, without looking at what they mean. Writing
 * goes through a temporary file, and reading tells a path that is no regular file from one that
 * cannot be read.
 */
#include "shared/config/ExportConfigDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorbi {

QStringList ExportConfigDocument::readableContentTypes()
{
    return {QStringLiteral("application/json"), QStringLiteral("text/plain")};
}

bool ExportConfigDocument::write(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write must not reach commit(), which would put a truncated file in place of the old
    // one.
    if (file.write(jsonData) != jsonData.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<ExportConfigDocument> ExportConfigDocument::read(const QString& path, ReadError* error)
{
    const auto fail = [error](ReadError reason) -> std::optional<ExportConfigDocument> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // A path that does not exist ends here too.
    if (!QFileInfo(path).isFile())
        return fail(ReadError::corruptFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ReadError::unreadable);
    QByteArray contents = file.readAll();
    // readAll() cannot report a failure itself.
    if (file.error() != QFileDevice::NoError)
        return fail(ReadError::unreadable);
    return ExportConfigDocument(std::move(contents));
}

} // namespace quorbi
