#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quorbi::workspace {

// Reads PNG bytes with libpng itself. The toolkit's reader asks every installed image plugin
// whether it reads a format before it uses its own PNG reader, which loads all of them with
// their codec libraries into a launcher whose stored icons are all PNG.
class PngReader {
public:
    // Whether the bytes begin with the PNG signature.
    static bool hasSignature(const QByteArray& head);
    // Whether read() gives these bytes exactly as the toolkit's reader would: a PNG of at most
    // 8 bits a channel without a gamma of its own (libpng would correct that gamma; the toolkit
    // does not). Icons this program stores are such PNGs.
    static bool readsAsTheToolkit(const QByteArray& data);
    // The picture, 8 bits a channel with straight alpha (QImage::Format_ARGB32); nothing when
    // the bytes are not a PNG libpng can read or it holds more than `maxPixels` pixels.
    static std::optional<QImage> read(const QByteArray& data, qint64 maxPixels);
};

} // namespace quorbi::workspace
