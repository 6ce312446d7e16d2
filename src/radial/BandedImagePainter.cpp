#include "radial/BandedImagePainter.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace quorbi {

namespace {

// Three spans a row stay below the toolkit's limit with room for a clip's extra spans.
constexpr int bandRows = 24;
constexpr double farthest = 1 << 24;

} // namespace

void BandedImagePainter::drawImage(QPainter& painter, const QRectF& target, const QImage& image)
{
    const QTransform world = painter.worldTransform();
    const QTransform device = painter.deviceTransform();
    // What the painter adds below its world transform: the pixel ratio and the widget's offset.
    bool invertible = false;
    const QTransform base = world.inverted(&invertible) * device;
    bool baseInvertible = false;
    const QTransform toLogical = base.inverted(&baseInvertible);
    const QRectF onDevice = device.mapRect(target);
    // Rows beyond the painted device show nothing, however tall the picture.
    const QRectF deviceArea =
        painter.device() ? base.mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height())) : onDevice;
    const double top = std::max(std::floor(onDevice.top()), std::floor(deviceArea.top()));
    const double bottom = std::min(std::ceil(onDevice.bottom()), std::ceil(deviceArea.bottom()));
    const double left = std::floor(onDevice.left());
    const double right = std::ceil(onDevice.right());
    const bool banded = invertible && baseInvertible && device.type() <= QTransform::TxScale
        && base.type() <= QTransform::TxScale && std::isfinite(top) && std::isfinite(bottom) && std::isfinite(left)
        && std::isfinite(right) && std::abs(top) < farthest && std::abs(bottom) < farthest && std::abs(left) < farthest
        && std::abs(right) < farthest && bottom - top > bandRows;
    if (!banded) {
        painter.drawImage(target, image);
        return;
    }
    for (double row = top; row < bottom; row += bandRows) {
        const QRectF band(left, row, right - left, std::min<double>(bandRows, bottom - row));
        painter.save();
        painter.setWorldTransform(QTransform());
        painter.setClipRect(toLogical.mapRect(band), Qt::IntersectClip);
        painter.setWorldTransform(world);
        painter.drawImage(target, image);
        painter.restore();
    }
}

} // namespace quorbi
