#include "components/SoftShadow.h"

#include <QByteArray>
#include <QCache>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorbi {

namespace {

// Largest mask edge in device pixels; a bigger shadow is not something a view asks for.
constexpr qreal maxMaskEdge = 4096;

// One pass of a running-sum box blur of the given half width over one row or column of alpha.
void boxPass(uchar* first, int count, int stride, int half, std::vector<uchar>& line)
{
    line.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        line[static_cast<size_t>(i)] = first[i * stride];
    const int width = 2 * half + 1;
    int sum = 0;
    for (int i = -half; i <= half; ++i)
        if (i >= 0 && i < count)
            sum += line[static_cast<size_t>(i)];
    for (int i = 0; i < count; ++i) {
        first[i * stride] = static_cast<uchar>((sum + width / 2) / width);
        const int leaving = i - half;
        const int entering = i + half + 1;
        if (leaving >= 0)
            sum -= line[static_cast<size_t>(leaving)];
        if (entering < count)
            sum += line[static_cast<size_t>(entering)];
    }
}

void blurAlpha(QImage& mask, qreal sigma)
{
    if (sigma <= 0)
        return;
    // Box width whose three passes match the Gaussian's variance.
    const qreal ideal = std::sqrt(4 * sigma * sigma + 1);
    const int half = std::max(0, static_cast<int>(std::lround((ideal - 1) / 2)));
    if (half == 0)
        return;
    std::vector<uchar> line;
    const int stride = static_cast<int>(mask.bytesPerLine());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < mask.height(); ++y)
            boxPass(mask.scanLine(y), mask.width(), 1, half, line);
        for (int x = 0; x < mask.width(); ++x)
            boxPass(mask.bits() + x, mask.height(), stride, half, line);
    }
}

// Finished shadows, so a view repainting the same shapes every frame blurs each one only once.
// The shape enters the key moved to the origin: a shadow looks the same wherever it is drawn.
// Per thread, so painting off the GUI thread needs no lock.
constexpr qsizetype cacheBytes = 8 * 1024 * 1024;

QCache<QByteArray, QImage>& shadowCache()
{
    thread_local QCache<QByteArray, QImage> cache(cacheBytes);
    return cache;
}

QByteArray shadowKey(const QPainterPath& shape, const QPointF& origin, qreal blurRadius, qreal ratio,
                     const QColor& color)
{
    QByteArray key;
    key.reserve(16 + shape.elementCount() * 17);
    QDataStream stream(&key, QIODevice::WriteOnly);
    stream << blurRadius << ratio << static_cast<quint64>(color.rgba64());
    // Coordinates to 1/64 of a point, so the same shape drawn elsewhere is not told apart by
    // rounding noise.
    const auto quantised = [](qreal value) {
        return static_cast<qint32>(std::clamp(std::round(value * 64), -1e9, 1e9));
    };
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element element = shape.elementAt(i);
        stream << static_cast<qint8>(element.type) << quantised(element.x - origin.x())
               << quantised(element.y - origin.y());
    }
    stream << static_cast<qint8>(shape.fillRule());
    return key;
}

QImage makeShadow(const QPainterPath& shape, const QRectF& bounds, qreal sigma, qreal margin, qreal ratio,
                  const QSize& size, const QColor& color)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.translate(margin, margin);
        maskPainter.scale(ratio, ratio);
        maskPainter.translate(-bounds.topLeft());
        maskPainter.fillPath(shape, Qt::black);
    }
    blurAlpha(mask, sigma);

    QImage shadow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(color);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        shadowPainter.drawImage(0, 0, mask);
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

} // namespace

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, qreal blurRadius, const QColor& color,
                     const QPointF& offset)
{
    if (!std::isfinite(blurRadius) || blurRadius < 0 || shape.isEmpty() || !color.isValid())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal sigma = blurRadius / 2 * ratio;
    const qreal margin = std::ceil(3 * sigma) + 1;
    const QRectF bounds = shape.boundingRect();
    const qreal width = bounds.width() * ratio + 2 * margin;
    const qreal height = bounds.height() * ratio + 2 * margin;
    if (!std::isfinite(width) || !std::isfinite(height) || width > maxMaskEdge || height > maxMaskEdge)
        return;

    const QSize size(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    const QByteArray key = shadowKey(shape, bounds.topLeft(), blurRadius, ratio, color);
    const QPointF topLeft = bounds.topLeft() + offset - QPointF(margin / ratio, margin / ratio);
    QCache<QByteArray, QImage>& cache = shadowCache();
    if (const QImage* cached = cache.object(key)) {
        painter.drawImage(topLeft, *cached);
        return;
    }
    const QImage shadow = makeShadow(shape, bounds, sigma, margin, ratio, size, color);
    // A shadow larger than the whole cache is drawn and not kept.
    if (shadow.sizeInBytes() <= cacheBytes)
        cache.insert(key, new QImage(shadow), std::max<qsizetype>(1, shadow.sizeInBytes()));
    painter.drawImage(topLeft, shadow);
}

} // namespace quorbi
