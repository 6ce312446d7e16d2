#pragma once

#include <QImage>
#include <QSize>

namespace quorbi::image {

// Every first touch of a new page of memory costs a page fault, and in a virtual machine each is
// dear; a picture that is about to be written whole can have its pages mapped in one call at about
// half the cost. Nothing here changes a pixel.
class PixelMemory {
public:
    // Maps in the pages that hold `image`'s pixels, ready for writing. Does nothing for a null
    // image or where the kernel cannot (before Linux 5.14); the pages then come in as they are
    // first touched, as they would have anyway.
    static void mapForWriting(const QImage& image);

    // A new picture of `size` in a 32-bit `format`, its pixels undefined, in memory of its own that
    // is mapped in whole at once, in huge pages where the system gives them for the asking; the
    // memory goes back to the system with the last copy of the image. Null for another depth,
    // an empty or too large size, or when no memory could be had.
    static QImage allocate(QSize size, QImage::Format format);
};

} // namespace quorbi::image
