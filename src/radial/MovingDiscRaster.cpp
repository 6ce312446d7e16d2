/*
 * Draws an anti-aliased disc with an optional stroke into a transparent image, row by row, over an
 * optional backdrop texture that repeats in both directions. Each row is split into a left edge, a
 * solid middle and a right edge. Edge pixels get their coverage from their distance to the centre,
 * while the middle is filled in bulk. All blending is done on premultiplied pixels, and the
 * texture position is carried along from left to right through the three parts.
 */
#include "radial/MovingDiscRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorbi {

namespace {

// Bounds the allocation: at four bytes a pixel the largest image takes 64 MiB.
constexpr int maxEdge = 4096;

// A premultiplied pixel times alpha / 255, two channels at a time, rounded as the toolkit does.
inline QRgb scaled(QRgb pixel, uint alpha)
{
    // Each channel has 16 bits to itself, and the largest sum, 65025 + 254 + 128, still fits, so
    // nothing carries into its neighbour. A channel of 200 at alpha 128 gives 25600, then 25600 +
    // 100 + 128 = 25828, and the shift by 8 leaves 100.
    uint low = (pixel & 0xff00ff) * alpha;
    low = ((low + ((low >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    // Alpha and green are moved down for the multiplication; their product already lands in the
    // upper bytes, so no shift back is needed.
    uint high = ((pixel >> 8) & 0xff00ff) * alpha;
    high = (high + ((high >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return high | low;
}

// Source-over for premultiplied pixels. No channel may exceed its alpha in `source`; then the sum
// stays within 255 and the plain addition cannot overflow into the next channel.
inline QRgb over(QRgb source, QRgb destination)
{
    return source + scaled(destination, 255 - qAlpha(source));
}

// The loops below are the bulk of the work; written plainly over separate arrays, the compiler
// turns them into vector code.
[[gnu::target_clones("avx2", "default")]] void tintOver(QRgb tint, const QRgb* __restrict under, QRgb* __restrict to,
                                                        int count)
{
    const uint rest = 255 - qAlpha(tint);
    for (int i = 0; i < count; ++i)
        to[i] = tint + scaled(under[i], rest);
}

// As `tintOver`, but with a colour and thus an alpha of its own for each pixel. `__restrict`
// promises that the arrays do not overlap, which callers must keep to.
[[gnu::target_clones("avx2", "default")]] void coloursOver(const QRgb* __restrict colours, const QRgb* __restrict under,
                                                           QRgb* __restrict to, int count)
{
    for (int i = 0; i < count; ++i)
        to[i] = colours[i] + scaled(under[i], 255 - qAlpha(colours[i]));
}

// A share of a pixel in 0…1 as 0…255; nothing for NaN.
inline uint share(double fraction)
{
    if (!(fraction > 0))
        return 0;
    if (fraction >= 1)
        return 255;
    return static_cast<uint>(fraction * 255 + 0.5);
}

// The % operator keeps the sign of the value, so -3 modulo 10 gives -3, which becomes 7 here;
// positions left of or above the texture's origin thus still find a texel.
inline int wrapped(long long value, int modulus)
{
    const long long rest = value % modulus;
    return static_cast<int>(rest < 0 ? rest + modulus : rest);
}

// The background circle's tint along its diagonal: opacities 0.05, 0.025, 0.01 at 0, ½ and 1,
// in premultiplied colour as a gradient blends its stops. Along the diagonal a pixel's place
// depends only on x + y, so the colours are worked out once per such sum.
std::vector<QRgb> diagonalTint(const QColor& tint, QPointF centre, double radius, int sums)
{
    std::vector<QRgb> colours(static_cast<size_t>(sums));
    // x + y at the top left corner of the square around the disc; at the bottom right corner the
    // sum is 4 * radius more.
    const double start = (centre.x() - radius) + (centre.y() - radius);
    for (int sum = 0; sum < sums; ++sum) {
        // The 1.0 is the two half pixels of a pixel's centre. With the centre at (50, 50) and
        // radius 50, sum 99 gives 100 / 200 = 0.5, hence opacity 0.025.
        const double t = std::clamp((sum + 1.0 - start) / (4 * radius), 0.0, 1.0);
        const double opacity = t < 0.5 ? 0.05 + (0.025 - 0.05) * (t / 0.5) : 0.025 + (0.01 - 0.025) * ((t - 0.5) / 0.5);
        const double a = tint.alphaF() * opacity;
        colours[static_cast<size_t>(sum)] =
            qRgba(static_cast<int>(share(tint.redF() * a)), static_cast<int>(share(tint.greenF() * a)),
                  static_cast<int>(share(tint.blueF() * a)), static_cast<int>(share(a)));
    }
    return colours;
}

} // namespace

QImage MovingDiscRaster::make(const Shape& shape, const Backdrop* backdrop)
{
    const int width = shape.size.width();
    const int height = shape.size.height();
    const double cx = shape.centre.x();
    const double cy = shape.centre.y();
    const double radius = shape.diameter / 2;
    // `!(radius > 0)` refuses a zero or negative diameter, which would also divide by zero in the
    // gradient.
    if (width <= 0 || height <= 0 || width > maxEdge || height > maxEdge || !std::isfinite(cx) || !std::isfinite(cy)
        || !std::isfinite(radius) || !(radius > 0) || !std::isfinite(shape.strokeWidth))
        return {};
    const bool textured = backdrop && !backdrop->texture.isNull();
    // Texels are read below as raw premultiplied 32-bit values, so another format would be
    // misread.
    if (textured && backdrop->texture.format() != QImage::Format_ARGB32_Premultiplied)
        return {};

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage is uninitialised, and the pixels outside the disc are never written.
    image.fill(0);

    // Zero stands for no stroke and lets `edge` skip the ring.
    const double half = shape.strokeWidth > 0 && shape.stroke.alpha() > 0 ? shape.strokeWidth / 2 : 0.0;
    const QRgb tint = qPremultiply(shape.tint.rgba());
    const QRgb stroke = qPremultiply(shape.stroke.rgba());
    // The largest x + y is width + height - 2, so this many entries cover every pixel.
    const std::vector<QRgb> gradient =
        shape.diagonalGradient ? diagonalTint(shape.tint, shape.centre, radius, width + height) : std::vector<QRgb>();
    // Beyond `outer` a pixel is untouched; inside `inner` it is wholly disc and no stroke.
    const double outer = radius + half + 0.5;
    // With diameter 100 and stroke width 2, `outer` is 51.5 and `inner` 48.5. A stroke wide enough
    // makes `inner` negative, and then no row has a solid middle.
    const double inner = radius - half - 0.5;

    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const double dy = y + 0.5 - cy;
        const double dy2 = dy * dy;
        if (dy2 >= outer * outer)
            continue;
        const double reach = std::sqrt(outer * outer - dy2);
        // Clamped while still a double, since converting an out-of-range value to int is
        // undefined.
        const int x0 = static_cast<int>(std::clamp(std::floor(cx - reach), 0.0, double(width)));
        const int x1 = static_cast<int>(std::clamp(std::ceil(cx + reach), 0.0, double(width)));
        // Both at x1 means no solid middle: the first edge loop then covers the whole span and the
        // last one nothing.
        int inside0 = x1;
        int inside1 = x1;
        if (inner > 0 && dy2 < inner * inner) {
            const double within = std::sqrt(inner * inner - dy2);
            // Takes only pixels whose centre lies strictly inside `inner`. With cx 50 and `within`
            // 48.5 the run starts at 2 and ends before 98; pixel 1, centred at 1.5, is exactly on
            // the limit and stays an edge pixel.
            inside0 = static_cast<int>(std::clamp(std::floor(cx - within - 0.5) + 1, double(x0), double(x1)));
            inside1 = static_cast<int>(std::clamp(std::ceil(cx + within - 0.5), double(inside0), double(x1)));
        }

        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        const QRgb* texels = nullptr;
        int texel = 0;
        int texelEnd = 0;
        if (textured) {
            const QImage& texture = backdrop->texture;
            texels = reinterpret_cast<const QRgb*>(texture.constScanLine(
                wrapped(static_cast<long long>(backdrop->texelOfOrigin.y()) + y, texture.height())));
            // Starts at the texel under x0, the first pixel drawn in this row.
            texel = wrapped(static_cast<long long>(backdrop->texelOfOrigin.x()) + x0, texture.width());
            texelEnd = texture.width();
        }
        // Reading a texel also advances the position, so it must happen once per pixel, from left
        // to right, or the texture shifts against the disc.
        const auto next = [&]() -> QRgb {
            if (!texels)
                return 0;
            const QRgb under = texels[texel];
            if (++texel == texelEnd)
                texel = 0;
            return under;
        };
        const auto edge = [&](int x) {
            const QRgb under = next();
            const QRgb colour = shape.diagonalGradient ? gradient[static_cast<size_t>(x + y)] : tint;
            const double dx = x + 0.5 - cx;
            const double distance = std::sqrt(dx * dx + dy2);
            // Coverage falls from full to none over one pixel around the radius: 128 at exactly
            // the radius, 0 half a pixel further out. The backdrop is scaled by it too, so the rim
            // fades to transparent.
            const uint disc = share(radius + 0.5 - distance);
            QRgb pixel = over(scaled(colour, disc), scaled(under, disc));
            if (half > 0) {
                // The ring is the larger disc's coverage less the smaller one's. With radius 50
                // and `half` 1, distance 50 gives 255 - 0 and distance 51 gives 128 - 0.
                const uint ring = share(radius + half + 0.5 - distance) - share(radius - half + 0.5 - distance);
                pixel = over(scaled(stroke, ring), pixel);
            }
            line[x] = pixel;
        };

        for (int x = x0; x < inside0; ++x)
            edge(x);
        // The whole disc: the tint over the backdrop, in runs the texture does not wrap within.
        const QRgb* colours = shape.diagonalGradient ? gradient.data() + y : nullptr;
        // `colours` begins y entries into the gradient, so colours[x] is the entry for x + y. With
        // nothing underneath, the premultiplied colours are the final pixels.
        if (!texels) {
            if (colours)
                std::copy(colours + inside0, colours + inside1, line + inside0);
            else
                std::fill(line + inside0, line + inside1, tint);
        }
        for (int x = inside0; texels && x < inside1;) {
            // With a texture 64 wide, texel 60 and 100 pixels to go, the runs are 4, 64 and 32
            // long.
            const int run = std::min(inside1 - x, texelEnd - texel);
            if (colours)
                coloursOver(colours + x, texels + texel, line + x, run);
            else
                tintOver(tint, texels + texel, line + x, run);
            x += run;
            // Kept in step and wrapped so that the right edge goes on at the correct texel.
            texel += run;
            if (texel == texelEnd)
                texel = 0;
        }
        for (int x = inside1; x < x1; ++x)
            edge(x);
    }
    return image;
}

} // namespace quorbi
