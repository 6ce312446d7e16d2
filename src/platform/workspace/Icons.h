#pragma once

#include "platform/workspace/IconTheme.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace quorbi::workspace {

// Pictures of applications, files and folders as the desktop shows them, decoded into QImage
// so that any thread may use them.
class Icons {
public:
    static constexpr int iconSize = 128;
    // Pictures larger than this many pixels are not decoded; no icon needs them.
    static constexpr qint64 maxImagePixels = 4096LL * 4096LL;
    // Files larger than this are not read.
    static constexpr qint64 maxFileBytes = 32LL * 1024 * 1024;

    explicit Icons(std::shared_ptr<const IconTheme> theme);

    const IconTheme& theme() const { return *m_theme; }

    // An icon as a desktop entry's Icon key names it: a theme name or an absolute path.
    std::optional<QImage> imageForIcon(const QString& icon, int size = iconSize) const;

    // The picture the desktop shows for a path: a .desktop file's own Icon; for other paths the
    // icon the file's type has (from its content when the file exists, from its name when not).
    std::optional<QImage> imageForPath(const QString& path, int size = iconSize) const;

    // Decodes an image file: SVG drawn at size x size, other formats as they are. Nothing for a
    // file that is missing, too large, truncated or not an image.
    static std::optional<QImage> loadImage(const QString& file, int size = iconSize);

    // Decodes image bytes (PNG, JPEG, ...; not SVG) with the same limits as loadImage.
    static std::optional<QImage> decodeData(const QByteArray& data);

    // The whole image stretched onto a width x height canvas and encoded as PNG; nothing for a
    // null image or a size outside 1 to 4096.
    static std::optional<QByteArray> resizedPNGData(const QImage& image, int width, int height);

private:
    std::optional<QImage> imageForThemedNames(const QStringList& names, int size) const;

    std::shared_ptr<const IconTheme> m_theme;
};

} // namespace quorbi::workspace
