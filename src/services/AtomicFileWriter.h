#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// Replaces a file whole or not at all: the bytes go to a temporary file beside it, which then
// takes the file's place. A reader never sees a partly written file, and a failed write leaves
// the old one as it was.
class AtomicFileWriter {
public:
    // Nothing on success; otherwise why the file could not be written.
    static std::optional<QString> write(const QString& path, const QByteArray& bytes);
};

} // namespace quorbi
