#include "radial/TextureScaler.h"

#include "platform/image/PixelMemory.h"

#include <algorithm>
#include <cstring>

namespace quorbi {

namespace {

constexpr int factor = 4;
// A band's scaled picture stays under the size the allocator maps on its own, so every band
// reuses the memory the one before it freed.
constexpr qsizetype bandBytes = 96 * 1024;

QImage inOnePiece(const QImage& source, QSize size)
{
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage TextureScaler::scaled(const QImage& source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    if (source.format() != QImage::Format_ARGB32_Premultiplied || size.width() != source.width() * factor
        || size.height() != source.height() * factor)
        return inOnePiece(source, size);
    QImage texture = image::PixelMemory::allocate(size, QImage::Format_ARGB32_Premultiplied);
    if (texture.isNull())
        return inOnePiece(source, size);

    // Output rows between source rows blend the two around them; one source row more on either
    // side of a band gives its edge rows what they blend with in the whole picture.
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    const int bandRows = std::max(1, int(bandBytes / (rowBytes * factor)) - 2);
    for (int top = 0; top < source.height(); top += bandRows) {
        const int rows = std::min(bandRows, source.height() - top);
        const int from = std::max(0, top - 1);
        const int to = std::min(source.height(), top + rows + 1);
        const QImage band =
            source.copy(0, from, source.width(), to - from)
                .scaled(size.width(), (to - from) * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (band.isNull() || band.format() != texture.format())
            return inOnePiece(source, size);
        for (int row = 0; row < rows * factor; ++row) {
            std::memcpy(texture.scanLine(top * factor + row), band.constScanLine((top - from) * factor + row),
                        static_cast<size_t>(rowBytes));
        }
    }
    return texture;
}

} // namespace quorbi
