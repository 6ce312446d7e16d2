#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorbi {

// The file the export dialogs write: finished bytes (a configuration document, or the plain-text
// diagnostics report), written unchanged. The document neither builds, checks nor changes what
// it carries.
class ExportConfigDocument {
public:
    enum class ReadError {
        // The path is not a regular file (a folder, for example).
        corruptFile,
        // A regular file that could not be read.
        unreadable,
    };

    explicit ExportConfigDocument(QByteArray data = {})
        : jsonData(std::move(data))
    {
    }

    // JSON first, then plain text; the same list for writing.
    static QStringList readableContentTypes();
    static QStringList writableContentTypes() { return readableContentTypes(); }

    // The regular-file contents, byte for byte.
    const QByteArray& fileContents() const { return jsonData; }

    // Replaces the file at `path` whole with the contents, or leaves it as it was; false when
    // the file system refuses.
    [[nodiscard]] bool write(const QString& path) const;
    // The contents of the regular file at `path`, unparsed.
    static std::optional<ExportConfigDocument> read(const QString& path, ReadError* error = nullptr);

    QByteArray jsonData;
};

} // namespace quorbi
