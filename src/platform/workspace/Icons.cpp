/*
 * Finds the picture for an icon name or a path, decodes it into a QImage and, separately, encodes
 * a resized image as PNG. A path is narrowed down in steps: a desktop entry's own Icon, then the
 * icon GIO reports for the file, then one guessed from the name. Whatever file is found goes to
 * loadImage, where SVG is drawn by renderSvg, PNG bytes pass to decodeData and other formats to
 * QImageReader. Failure is nullopt, which imageForThemedNames and the desktop entry step take as a
 * cue to try the next candidate.
 */
#include "platform/workspace/Icons.h"

#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/Gio.h"
#include "platform/workspace/PngReader.h"
#include "platform/workspace/PngWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace quorbi::workspace {

namespace {

// 4096 x 4096 is exactly maxImagePixels, so a drawn SVG keeps to the same limit as a decoded
// picture. At four bytes a pixel that is 64 MiB.
constexpr int maxCanvasSide = 4096;

bool isSvg(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("svg") || suffix == QLatin1String("svgz");
}

std::optional<QImage> renderSvg(const QString& file, int size)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return std::nullopt;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised memory, which would show wherever the drawing leaves pixels
    // untouched.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The target rectangle ignores the drawing's own proportions: one of 200 x 100 at size 128 is
    // stretched to fill 128 x 128.
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

QStringList themedNames(GIcon* icon)
{
    QStringList names;
    if (!icon || !G_IS_THEMED_ICON(icon))
        return names;
    // The array and its strings belong to the icon and end with a null pointer, so the names are
    // copied out and nothing is freed here.
    const gchar* const* raw = g_themed_icon_get_names(G_THEMED_ICON(icon));
    for (; raw && *raw; ++raw)
        names << QString::fromUtf8(*raw);
    return names;
}

QString fileIconPath(GIcon* icon)
{
    if (!icon || !G_IS_FILE_ICON(icon))
        return {};
    // The GFile is borrowed from the icon, while the path made from it is a new string that
    // GCharPtr has to free.
    GFile* file = g_file_icon_get_file(G_FILE_ICON(icon));
    GCharPtr path(file ? g_file_get_path(file) : nullptr);
    return fromUtf8(path.get());
}

} // namespace

Icons::Icons(std::shared_ptr<const IconTheme> theme)
    : m_theme(std::move(theme))
{
}

std::optional<QImage> Icons::imageForIcon(const QString& icon, int size) const
{
    const auto file = m_theme->lookup(icon, size);
    if (!file)
        return std::nullopt;
    return loadImage(*file, size);
}

std::optional<QImage> Icons::imageForPath(const QString& path, int size) const
{
    if (path.isEmpty())
        return std::nullopt;
    if (path.endsWith(QLatin1String(".desktop")) && QFileInfo(path).isFile()) {
        GKeyFilePtr file(g_key_file_new());
        if (g_key_file_load_from_file(file.get(), QFile::encodeName(path).constData(), G_KEY_FILE_NONE, nullptr)) {
            GCharPtr icon(g_key_file_get_string(file.get(), "Desktop Entry", "Icon", nullptr));
            // An Icon that yields no picture does not end the search: the icon of the file's type
            // is tried next.
            if (auto image = imageForIcon(fromUtf8(icon.get()), size))
                return image;
        }
    }

    GObjectPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
    GObjectPtr<GFileInfo> info(
        g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_ICON, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    // Owns a guessed icon. `icon` is a plain pointer into this or into `info`, so both must
    // outlive its uses below.
    GObjectPtr<GIcon> guessed;
    GIcon* icon = info ? g_file_info_get_icon(info.get()) : nullptr;
    if (!icon) {
        // With no data passed, the type is guessed from the name alone, which also works for a
        // path that does not exist.
        GCharPtr contentType(g_content_type_guess(QFile::encodeName(path).constData(), nullptr, 0, nullptr));
        if (contentType)
            guessed.reset(g_content_type_get_icon(contentType.get()));
        icon = guessed.get();
    }
    if (const QString iconFile = fileIconPath(icon); !iconFile.isEmpty())
        return loadImage(iconFile, size);
    return imageForThemedNames(themedNames(icon), size);
}

std::optional<QImage> Icons::imageForThemedNames(const QStringList& names, int size) const
{
    for (const QString& name : names) {
        // A name whose file is found but cannot be decoded is passed over like one the theme
        // lacks.
        if (auto image = imageForIcon(name, size))
            return image;
    }
    return std::nullopt;
}

std::optional<QImage> Icons::loadImage(const QString& file, int size)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > maxFileBytes || size <= 0 || size > maxCanvasSide)
        return std::nullopt;
    if (isSvg(file))
        return renderSvg(file, size);

    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A PNG is decoded as stored icon data are, mostly by PngReader: the toolkit's reader left to
    // find the format itself first asks every image plugin about it, and loading them all (with
    // their codec libraries) costs memory and start-up time a launcher showing PNG icons does not
    // need.
    if (PngReader::hasSignature(device.peek(8)))
        return decodeData(device.readAll());
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // The declared size is checked before read() decodes: 10000 x 10000 is 100,000,000 pixels
    // against a limit of 16,777,216 and is refused here. The product is taken in qint64 because it
    // can exceed an int.
    const QSize declared = reader.size();
    if (declared.isValid()) {
        if (declared.isEmpty() || qint64(declared.width()) * declared.height() > maxImagePixels)
            return std::nullopt;
    } else if (!reader.canRead()) {
        return std::nullopt;
    }
    // Catches an SVG without an SVG suffix, so that it too is drawn at `size`.
    if (reader.format() == "svg" || reader.format() == "svgz")
        return renderSvg(file, size);
    QImage image = reader.read();
    // Counted again on the result, since a reader may have declared no size beforehand.
    if (image.isNull() || qint64(image.width()) * image.height() > maxImagePixels)
        return std::nullopt;
    return image;
}

std::optional<QImage> Icons::decodeData(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > maxFileBytes)
        return std::nullopt;
    if (PngReader::readsAsTheToolkit(data))
        return PngReader::read(data, maxImagePixels);
    QBuffer buffer;
    // Must come before open(): an open QBuffer ignores setData.
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    // A PNG PngReader leaves to the toolkit goes to its own PNG reader straight away: told the
    // format and to look no further, it asks no image plugin first.
    if (PngReader::hasSignature(data)) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    }
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.isEmpty() || qint64(declared.width()) * declared.height() > maxImagePixels))
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > maxImagePixels)
        return std::nullopt;
    return image;
}

std::optional<QByteArray> Icons::resizedPNGData(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0 || width > maxCanvasSide || height > maxCanvasSide)
        return std::nullopt;
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Source copies the picture's colour and alpha as they are instead of blending them with the
    // canvas.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
    painter.end();

    return PngWriter::write(canvas);
}

} // namespace quorbi::workspace
