/*
 * Writes through QSaveFile, where the target is replaced at commit(), so a return before that
 * leaves it alone.
 */
#include "services/AtomicFileWriter.h"

#include <QSaveFile>

namespace quorbi {

std::optional<QString> AtomicFileWriter::write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Copied before cancelWriting(), which sets an error of its own.
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace quorbi
