#pragma once

class QImage;
class QPainter;
class QRectF;

namespace quorbi {

// Draws a scaled picture as QPainter::drawImage does, in bands of device rows. The toolkit hands
// an antialiased transformed fill of more than about 96 spans (a scaled picture makes three a
// row) to pooled threads and waits for them; for an icon, waking them costs more than its pixels.
// Each band is clipped to whole device pixels, which leaves the pixels as they were (at odd
// pixel ratios a pixel may round one step apart).
class BandedImagePainter {
public:
    static void drawImage(QPainter& painter, const QRectF& target, const QImage& image);
};

} // namespace quorbi
