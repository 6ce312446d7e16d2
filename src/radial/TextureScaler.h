#pragma once

#include <QImage>
#include <QSize>

namespace quorbi {

// Scales the blurred backdrop up to the device pixels it covers, pixel for pixel as the toolkit's
// smooth scaling does. The result is screen-sized and new at every showing: made in one piece, its
// memory comes in a page fault at a time, which cost more than the scaling itself. Where the size
// is exactly four times the source's (the blur's own factor), the toolkit's scaling gives every
// output row from the source rows around it alone, so the picture is scaled in bands of a few
// rows, each band a small picture that reuses the last one's memory, into memory mapped in one
// call; any other size is scaled in one piece.
class TextureScaler {
public:
    // `source` in premultiplied ARGB32. A null image for a null source or an empty size.
    static QImage scaled(const QImage& source, QSize size);
};

} // namespace quorbi
