#pragma once

#include "radial/RingFrame.h"

#include <QImage>
#include <QRectF>

#include <memory>

class QPainter;

namespace quorbi {

// Paints ring frames into any painter (the canvas, or an image in tests and benchmarks). Keeps
// what is costly to make and the same from frame to frame: symbol rasters per name, size, colour
// and pixel ratio, shadow masks per size.
class RingPainter {
public:
    // The blurred picture of the desktop behind the panel, and where it lies in the canvas.
    struct Backdrop {
        QImage image;
        QRectF rect;
    };

    RingPainter();
    ~RingPainter();
    RingPainter(const RingPainter&) = delete;
    RingPainter& operator=(const RingPainter&) = delete;

    // Paints `frame` at the painter's present transform; `backdrop` may hold a null image (no
    // blur then, only the tints). Text is set in the application font.
    void paint(QPainter& painter, const RingFrame& frame, const Backdrop& backdrop);

private:
    struct Caches;
    std::unique_ptr<Caches> m_caches;
};

} // namespace quorbi
