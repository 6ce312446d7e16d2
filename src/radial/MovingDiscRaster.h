#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>

namespace quorbi {

// A slot's or the background's disc for a frame that something is still moving in: the backdrop
// under the tint with the stroke on top, cut to the disc, each pixel's share of the disc worked
// out from its distance to the centre. The toolkit's rasterizer gives the exact edge at several
// times the cost; a moving frame is replaced within one frame interval, and an edge lies at most
// about a quarter pixel from the exact one, so frames at rest keep the exact discs.
class MovingDiscRaster {
public:
    struct Shape {
        QSize size; // device pixels of the raster
        QPointF centre; // in the raster's device pixels
        double diameter = 0; // device pixels
        double strokeWidth = 0;
        QColor tint;
        // The background circle's tint: a diagonal gradient of `tint` at opacities 0.05, 0.025
        // and 0.01, from the top-leading to the bottom-trailing corner of the disc's square.
        bool diagonalGradient = false;
        QColor stroke;
    };
    // The backdrop as device pixels: `texelOfOrigin` is the texture pixel under the raster's
    // top-left pixel; the texture repeats beyond its edges as a brush does.
    struct Backdrop {
        QImage texture; // ARGB32 premultiplied
        QPoint texelOfOrigin;
    };

    // A null image for a shape it cannot make (empty, too large, not finite, a backdrop not in
    // premultiplied ARGB32).
    static QImage make(const Shape& shape, const Backdrop* backdrop);
};

} // namespace quorbi
