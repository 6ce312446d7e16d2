/*
 * Looks up SVG glyphs among the Qt resources by name and draws them, plain or in one colour. A
 * request for a tinted glyph tries the cache first; on a miss it goes to image, which takes the
 * text from svg and renders it. The cache is the only state that changes, and tintMutex guards
 * each use of it.
 */
#include "shared/symbols/Symbols.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace quorbi {

namespace {

const QString folder = QStringLiteral(":/quorbi/symbols/");

QString resourcePath(const QString& name)
{
    return folder + name + QStringLiteral(".svg");
}

// Keeps a name inside the symbol folder: with no slash and no leading dot it cannot climb out as
// "../x" would.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.startsWith(u'.');
}

// Pages draw the same few glyphs over and over (each row of a list, each repaint); parsing the
// SVG each time cost more than the rest of a row. Tinted glyphs are kept up to a few megabytes.
struct TintKey {
    QString name;
    int side;
    QRgb rgba;
    // The ratio counts besides the side: size 16 at ratio 2 and size 32 at ratio 1 both give 32
    // pixels, but the images carry different ratios and draw at different sizes.
    qreal ratio;
    bool operator==(const TintKey& other) const
    {
        return std::tie(name, side, rgba, ratio) == std::tie(other.name, other.side, other.rgba, other.ratio);
    }
};

size_t qHash(const TintKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.side, key.rgba, key.ratio);
}

// Entries cost their size in bytes; a 32 by 32 glyph at 4 bytes a pixel takes 4096, so about 2048
// of them fit.
constexpr qsizetype tintCacheBytes = 8 * 1024 * 1024;

QMutex tintMutex;
QCache<TintKey, QImage>& tintCache()
{
    static QCache<TintKey, QImage> cache(tintCacheBytes);
    return cache;
}

} // namespace

bool Symbols::contains(const QString& name)
{
    return isPlainName(name) && QFile::exists(resourcePath(name));
}

QStringList Symbols::names()
{
    QStringList names;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

std::optional<QByteArray> Symbols::svg(const QString& name)
{
    if (!isPlainName(name))
        return std::nullopt;
    QFile file(resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QImage> Symbols::image(const QString& name, int width, int height)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return std::nullopt;
    const auto text = svg(name);
    if (!text)
        return std::nullopt;
    QSvgRenderer renderer(*text);
    if (!renderer.isValid())
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return image;
}

QImage Symbols::tinted(const QString& name, qreal size, const QColor& color, qreal devicePixelRatio)
{
    if (!color.isValid() || !std::isfinite(size) || !std::isfinite(devicePixelRatio) || size <= 0
        || devicePixelRatio <= 0)
        return {};
    const double pixels = std::round(size * devicePixelRatio);
    // Two finite factors can still overflow to infinity, and a tiny size can round to 0.
    if (!std::isfinite(pixels) || pixels < 1 || pixels > 4096)
        return {};
    const int side = static_cast<int>(pixels);
    const TintKey key{name, side, color.rgba(), devicePixelRatio};
    {
        const QMutexLocker lock(&tintMutex);
        // Copied while the lock is held, because another thread's insert may evict and delete the
        // image behind the pointer.
        if (const QImage* cached = tintCache().object(key))
            return *cached;
    }
    // Drawn without the lock, so slow rendering holds up no other thread; two threads may draw the
    // same glyph, and the later insert replaces the earlier.
    auto glyph = image(name, side, side);
    if (!glyph)
        return {};
    QPainter painter(&*glyph);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(glyph->rect(), color);
    painter.end();
    // Set only after painting, since a painter scales its coordinates by the ratio while rect
    // counts pixels.
    glyph->setDevicePixelRatio(devicePixelRatio);
    const QMutexLocker lock(&tintMutex);
    // The cache owns the new image and deletes it at once if its cost exceeds the limit, as 4096
    // by 4096 at 64 MiB does, so its pointer must not be used after this call.
    tintCache().insert(key, new QImage(*glyph), std::max<qsizetype>(1, glyph->sizeInBytes()));
    return *glyph;
}

} // namespace quorbi
