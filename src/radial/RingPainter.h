#pragma once

#include "radial/RingFrame.h"

#include <QImage>
#include <QRect>
#include <QRectF>

#include <memory>

class QPaintDevice;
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
    // A rectangle of the canvas that holds every pixel painting `frame` can change (shadows and
    // antialiasing included), measured for `device` (none: 96 DPI); empty when it paints nothing.
    // Everything outside it stays as it was.
    static QRectF reach(const RingFrame& frame, const QPaintDevice* device);
    // A rectangle that holds what painting `after` where `before` was painted changes: the old
    // and new places of the elements that differ, or both frames' whole reach where every element
    // changes. One rectangle, as the toolkit's painter keeps its quick paths only under a
    // rectangular clip (under a region it splits fills among pooled threads).
    static QRect changedArea(const RingFrame& before, const RingFrame& after, const QPaintDevice* device);

    // While `after` moves: `after` with each element that barely changed since `before` was painted
    // (moved or grew by less than a sixteenth of a device pixel, faded by less than half an alpha
    // step) as it was in `before`. Such an element is painted again once it has gone far enough
    // from where it was painted, not on every frame of a spring's long tail; the frame that comes
    // to rest paints everything exactly. A frame at rest is returned as it is.
    static RingFrame withoutUnseenChanges(const RingFrame& before, RingFrame after, const QPaintDevice* device);

    // Forgets what only the frames of one showing use (the backdrop scaled to the canvas, the
    // slots' discs over it); the symbol and icon rasters stay for the next showing.
    void releaseFrameCaches();

private:
    struct Caches;
    std::unique_ptr<Caches> m_caches;
};

} // namespace quorbi
