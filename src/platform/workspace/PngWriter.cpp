#include "platform/workspace/PngWriter.h"

#include <png.h>

namespace quorbi::workspace {

std::optional<QByteArray> PngWriter::write(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(straight.width());
    png.height = static_cast<png_uint_32>(straight.height());
    // Format_ARGB32's pixel words are B, G, R, A in memory on a little-endian machine.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    const auto stride = static_cast<png_int_32>(straight.bytesPerLine());
    // Room for the picture stored uncompressed: libpng's own bound, so one pass always fits.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, straight.constBits(), stride, nullptr) == 0)
        return std::nullopt;
    // The bound is several times what a compressed picture takes; stored icons live as long as
    // their shortcut, so only what was written is kept.
    bytes.truncate(static_cast<qsizetype>(size));
    bytes.squeeze();
    return bytes;
}

} // namespace quorbi::workspace
