#include "platform/workspace/PngReader.h"

#include <png.h>

#include <limits>

namespace quorbi::workspace {

namespace {

constexpr qsizetype signatureBytes = 8;

quint32 bigEndianWord(const QByteArray& data, qsizetype at)
{
    quint32 word = 0;
    for (qsizetype i = 0; i < 4; ++i)
        word = (word << 8) | static_cast<unsigned char>(data[at + i]);
    return word;
}

} // namespace

bool PngReader::hasSignature(const QByteArray& head)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", signatureBytes);
    return head.startsWith(signature);
}

bool PngReader::readsAsTheToolkit(const QByteArray& data)
{
    if (!hasSignature(data))
        return false;
    // Chunks: a length, a type, the data and a checksum; IHDR first, whose ninth byte is the
    // bit depth. Only the chunks before the picture's data can set its gamma.
    constexpr qsizetype bitDepthAt = signatureBytes + 8 + 8;
    if (data.size() <= bitDepthAt || data.mid(signatureBytes + 4, 4) != "IHDR"
        || static_cast<unsigned char>(data[bitDepthAt]) > 8)
        return false;
    qsizetype at = signatureBytes;
    while (at + 8 <= data.size()) {
        const QByteArray type = data.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            return true;
        if (type == "gAMA")
            return false;
        const qint64 next = qint64(at) + 12 + bigEndianWord(data, at);
        if (next > data.size())
            return false;
        at = static_cast<qsizetype>(next);
    }
    return false;
}

std::optional<QImage> PngReader::read(const QByteArray& data, qint64 maxPixels)
{
    if (data.isEmpty())
        return std::nullopt;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // On failure libpng releases what it allocated itself.
    if (png_image_begin_read_from_memory(&png, data.constData(), static_cast<size_t>(data.size())) == 0)
        return std::nullopt;
    const qint64 width = png.width;
    const qint64 height = png.height;
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()
        || width * height > maxPixels) {
        png_image_free(&png);
        return std::nullopt;
    }
    // Format_ARGB32 holds each pixel as one 0xAARRGGBB word, so its bytes are B, G, R, A on a
    // little-endian machine.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (picture.isNull()) {
        png_image_free(&png);
        return std::nullopt;
    }
    // Reading to the end frees libpng's state whether or not it succeeds.
    if (png_image_finish_read(&png, nullptr, picture.bits(), static_cast<png_int_32>(picture.bytesPerLine()), nullptr)
        == 0)
        return std::nullopt;
    return picture;
}

} // namespace quorbi::workspace
