#pragma once

#include "components/FileDialogRequest.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// The image import of both item editors: a picture file read and decoded as an image only,
// then stretched onto a 128 x 128 square and stored as PNG. The file's own bytes are never kept.
class IconImageImport {
public:
    static constexpr int iconSize = 128;
    // Larger files are refused before anything is read.
    static constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;

    struct Outcome {
        std::optional<QByteArray> png; // set on success
        std::optional<QString> error; // set on failure
    };

    static inline const QString loadFailed = QStringLiteral("Failed to load image. Please choose a valid image file.");
    static inline const QString processFailed = QStringLiteral("Failed to process image. Please try a different file.");
    static inline const QString noWindow = QStringLiteral("Settings window not available");

    // Reads and normalises the picture at `path`, decided by its content (not its name), under
    // the readers' allocation limits. HEIC and other HEIF pictures are decoded through libheif.
    static Outcome importImage(const QString& path);
    // The open dialog for one picture (PNG, JPEG, HEIC, TIFF) with `title` as its message.
    static FileDialogRequest dialogRequest(const QString& title, QWidget* parent);
};

} // namespace quorbi
