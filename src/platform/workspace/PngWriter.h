#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quorbi::workspace {

// Writes pictures as PNG with libpng itself. The toolkit's writer, like its reader, asks every
// installed image plugin first, which loads all of them with their codec libraries whenever an
// icon is stored.
class PngWriter {
public:
    // 8 bits a channel with straight alpha, marked sRGB; nothing for a null picture or when
    // libpng refuses.
    static std::optional<QByteArray> write(const QImage& image);
};

} // namespace quorbi::workspace
