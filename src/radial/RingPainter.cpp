#include "radial/RingPainter.h"

#include "components/BadgeDisc.h"
#include "components/ContinuousCorners.h"
#include "components/DecorationFont.h"
#include "components/DeleteButtonPainter.h"
#include "components/LaunchKeyCap.h"
#include "radial/BandedImagePainter.h"
#include "radial/MovingDiscRaster.h"
#include "radial/SlotOverlayLayout.h"
#include "radial/TextureScaler.h"
#include "shared/symbols/Symbols.h"
#include "shared/text/ColorText.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorbi {

namespace {

// Largest raster edge in device pixels the painter makes; nothing on the ring is larger.
constexpr double maxRasterEdge = 4096;
// Farthest a disc's backdrop lies from the texture's corner, in device pixels; the texture repeats.
constexpr double maxTexelOffset = 1 << 24;
constexpr qsizetype symbolCacheBytes = 8 * 1024 * 1024;
constexpr qsizetype iconCacheBytes = 32 * 1024 * 1024;

// The indeterminate progress before its scale: a ring of this diameter and line width, with a
// turning arc of this length over a faint track.
constexpr double spinnerDiameter = 20;
constexpr double spinnerLineWidth = 2.5;
constexpr double spinnerArcDegrees = 100;

bool isShown(double scale, double opacity)
{
    return std::isfinite(scale) && std::isfinite(opacity) && scale > 0 && opacity > 0;
}

bool isPositive(double length)
{
    return std::isfinite(length) && length > 0;
}

// A length as a cache key: to 1/64, which no raster can tell apart.
qint64 keyOf(double value)
{
    return std::isfinite(value) ? static_cast<qint64>(std::llround(std::clamp(value, -1e12, 1e12) * 64)) : 0;
}

// Pixels a side of a raster of `side` points at `ratio`; nothing for a size no raster can have.
std::optional<int> pixelEdge(double side, double ratio)
{
    const double pixels = std::round(side * ratio);
    if (!std::isfinite(pixels) || pixels < 1 || pixels > maxRasterEdge)
        return std::nullopt;
    return static_cast<int>(pixels);
}

QRectF centredSquare(QPointF centre, double side)
{
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

struct SymbolKey {
    QString name;
    qint64 size = 0;
    quint64 color = 0;
    qint64 ratio = 0;
    bool operator==(const SymbolKey&) const = default;
};

size_t qHash(const SymbolKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.size, key.color, key.ratio);
}

struct IconKey {
    qint64 image = 0;
    qint64 side = 0;
    qint64 cornerRadius = 0;
    qint64 ratio = 0;
    bool operator==(const IconKey&) const = default;
};

size_t qHash(const IconKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.image, key.side, key.cornerRadius, key.ratio);
}

// Tinted symbol rasters per name, size, colour and pixel ratio.
class SymbolRasters {
public:
    QImage get(const QString& name, double size, const QColor& color, double ratio)
    {
        const SymbolKey key{name, keyOf(size), static_cast<quint64>(color.rgba64()), keyOf(ratio)};
        if (const QImage* cached = m_cache.object(key))
            return *cached;
        const QImage image = Symbols::tinted(name, size, color, ratio);
        if (!image.isNull())
            m_cache.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
        return image;
    }

private:
    QCache<SymbolKey, QImage> m_cache{symbolCacheBytes};
};

// Icons scaled once to the pixels they cover and clipped to their rounded square, per decoded
// image, size, corner radius and pixel ratio: a frame then only copies them.
class IconRasters {
public:
    QImage get(const QImage& source, double side, double cornerRadius, double ratio)
    {
        const IconKey key{source.cacheKey(), keyOf(side), keyOf(cornerRadius), keyOf(ratio)};
        if (const QImage* cached = m_cache.object(key))
            return *cached;
        const QImage image = make(source, side, cornerRadius, ratio);
        if (!image.isNull())
            m_cache.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
        return image;
    }

private:
    static QImage make(const QImage& source, double side, double cornerRadius, double ratio)
    {
        const std::optional<int> edge = pixelEdge(side, ratio);
        if (source.isNull() || !edge)
            return {};
        const QImage scaled = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                  .scaled(*edge, *edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage raster(*edge, *edge, QImage::Format_ARGB32_Premultiplied);
        raster.fill(Qt::transparent);
        {
            QPainter painter(&raster);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF square(0, 0, *edge, *edge);
            const double radius = cornerRadius * *edge / side;
            if (isPositive(radius))
                painter.fillPath(continuousRoundedRect(square, radius), QBrush(scaled));
            else
                painter.drawImage(0, 0, scaled);
        }
        raster.setDevicePixelRatio(ratio);
        return raster;
    }

    QCache<IconKey, QImage> m_cache{iconCacheBytes};
};

// The blurred backdrop scaled once to the device pixels it covers, so filling a shape with it is
// a plain copy however many shapes a frame fills.
class BackdropTexture {
public:
    // The brush that paints the backdrop where it lies in the canvas; none without a backdrop.
    std::optional<QBrush> brush(const RingPainter::Backdrop& backdrop, double ratio)
    {
        const QRectF rect = backdrop.rect;
        if (backdrop.image.isNull() || !rect.isValid())
            return std::nullopt;
        const std::optional<int> width = pixelEdge(rect.width(), ratio);
        const std::optional<int> height = pixelEdge(rect.height(), ratio);
        if (!width || !height)
            return std::nullopt;
        const QSize size(*width, *height);
        if (backdrop.image.cacheKey() != m_sourceKey || size != m_texture.size()) {
            m_texture =
                TextureScaler::scaled(backdrop.image.convertToFormat(QImage::Format_ARGB32_Premultiplied), size);
            m_texture.setDevicePixelRatio(1);
            m_sourceKey = backdrop.image.cacheKey();
            ++m_generation;
        }
        QBrush brush(m_texture);
        // Exactly one texture pixel per device pixel, so the fill is a plain copy.
        QTransform placement = QTransform::fromTranslate(rect.x(), rect.y());
        placement.scale(1 / ratio, 1 / ratio);
        brush.setTransform(placement);
        return brush;
    }

    // Counts the textures made, so what was made from an earlier one is told apart.
    quint64 generation() const { return m_generation; }
    void clear()
    {
        m_texture = QImage();
        m_sourceKey = 0;
    }

private:
    qint64 m_sourceKey = 0;
    quint64 m_generation = 0;
    QImage m_texture;
};

struct DiscKey {
    quint64 backdrop = 0;
    qint64 ratio = 0;
    qint64 deviceX = 0, deviceY = 0, deviceScale = 0;
    int originX = 0, originY = 0;
    qint64 centreX = 0, centreY = 0, diameter = 0, strokeWidth = 0;
    quint64 tint = 0;
    bool gradient = false;
    quint64 stroke = 0;
    // Made for a frame something still moves in, with the quicker edges.
    bool moving = false;
    bool operator==(const DiscKey&) const = default;
};

size_t qHash(const DiscKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.backdrop, key.ratio, key.deviceX, key.deviceY, key.deviceScale, key.originX,
                      key.originY, key.centreX, key.centreY, key.diameter, key.strokeWidth, key.tint, key.gradient,
                      key.stroke, key.moving);
}

// Icon backgrounds as they lie on the device: the backdrop under the tint with the stroke on top,
// cut to the disc. A slot that stands still repaints the same pixels every frame, so they are made
// once and then copied pixel for pixel, which is far cheaper than filling three discs. A disc is
// kept only while the frames use it: a moving slot needs a new one at each step, and the old ones
// would never be drawn again. While something moves, new discs are made with the quicker edges of
// MovingDiscRaster; the frame that comes to rest makes exact ones again.
class DiscRasters {
public:
    const QImage* find(const DiscKey& key)
    {
        const auto found = m_discs.find(key);
        if (found == m_discs.end())
            return nullptr;
        found->lastPaint = m_paint;
        return &found->image;
    }
    void keep(const DiscKey& key, const QImage& image) { m_discs.insert(key, {image, m_paint}); }
    // Drops the discs the paint that ends did not use.
    void endPaint()
    {
        m_discs.removeIf([this](QHash<DiscKey, Disc>::iterator entry) { return entry->lastPaint != m_paint; });
        ++m_paint;
    }
    void clear() { m_discs.clear(); }

private:
    struct Disc {
        QImage image;
        quint64 lastPaint = 0;
    };
    QHash<DiscKey, Disc> m_discs;
    quint64 m_paint = 0;
};

QPalette paletteFor(bool dark)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xf0, 0xf0, 0xf0));
    return palette;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// One frame's painting: the painter as it was handed in, and the caches.
class FramePainter {
public:
    FramePainter(QPainter& painter, SymbolRasters& symbols, IconRasters& icons, DiscRasters& discs,
                 std::optional<QBrush> backdrop, quint64 backdropGeneration, bool dark, bool moving)
        : m_painter(painter)
        , m_base(painter.transform())
        , m_device(painter.deviceTransform())
        , m_baseOpacity(painter.opacity())
        , m_ratio(painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
        , m_font(QGuiApplication::font())
        , m_palette(paletteFor(dark))
        , m_symbols(symbols)
        , m_icons(icons)
        , m_discs(discs)
        , m_backdrop(std::move(backdrop))
        , m_backdropGeneration(backdropGeneration)
        , m_moving(moving)
    {
    }

    // Makes the discs this frame needs that the cache lacks, all in one job.
    void prepareDiscs(const RingFrame& frame);
    void paintBackground(const RingFrame::BackgroundCircle& circle);
    void paintCloseButton(const RingFrame::CloseButton& button);
    void paintLabel(const RingFrame::HoverLabel& label);
    void paintSlot(const RingFrame::Slot& slot);

private:
    // Places the painter at an element's centre, scaled about it, at the element's opacity.
    void enter(QPointF centre, double scale, double opacity)
    {
        m_painter.setTransform(m_base);
        m_painter.translate(centre);
        m_painter.scale(scale, scale);
        m_painter.setOpacity(m_baseOpacity * opacity);
    }

    // The blurred backdrop inside a circle given in canvas coordinates.
    void fillWithBackdrop(QPointF centre, double diameter, double opacity)
    {
        if (!m_backdrop || !(opacity > 0) || !isPositive(diameter))
            return;
        m_painter.save();
        m_painter.setTransform(m_base);
        m_painter.setOpacity(m_baseOpacity * opacity);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(*m_backdrop);
        m_painter.drawEllipse(centredSquare(centre, diameter));
        m_painter.restore();
    }

    QImage symbol(const QString& name, double size, const QColor& color)
    {
        return m_symbols.get(name, size, color, m_ratio);
    }

    // A disc over the backdrop in canvas lengths: its tint (a flat colour, or the background
    // circle's diagonal gradient of it) and its stroke.
    struct DiscLook {
        QPointF centre;
        double diameter = 0;
        QColor tint;
        bool diagonalGradient = false;
        QColor stroke;
        double strokeWidth = 0;
    };
    // Where a disc lies on the device and what tells it apart from every other.
    struct DiscPlace {
        DiscKey key;
        QPoint origin;
        QSize size;
        QPointF centre;
        double diameter = 0;
        double strokeWidth = 0;
    };
    static std::optional<DiscLook> backgroundDisc(const RingFrame::BackgroundCircle& circle);
    static std::optional<DiscLook> slotDisc(const RingFrame::Slot& slot);
    std::optional<DiscPlace> placeDisc(const DiscLook& look) const;
    // The cached disc for `place`: the exact one, or in a moving frame a quick one; when there is
    // none, `place` keeps the key the one to make is kept under.
    const QImage* findDisc(DiscPlace& place);
    bool copyDisc(const DiscLook& look, double opacity);
    // A quick disc in a moving frame where one can be made; otherwise the exact one, with `place`
    // then keyed as exact.
    QImage makeDisc(const DiscLook& look, DiscPlace& place) const;
    // A null image where the quick disc cannot be made (the backdrop not a plain shift away).
    QImage makeMovingDisc(const DiscLook& look, const DiscPlace& place) const;
    QImage makeExactDisc(const DiscLook& look, const DiscPlace& place) const;
    void paintIconBackground(const RingFrame::Slot& slot);
    void paintFocusRing(const RingFrame::Slot& slot);
    void paintIcon(const RingFrame::Slot& slot);
    void paintBadge(const RingFrame::Slot& slot, const RingFrame::Badge& badge);
    void paintDeleteButton(const RingFrame::Slot& slot, const RingFrame::DeleteButton& button);
    void paintKeyCap(const RingFrame::Slot& slot, const RingFrame::KeyCap& keyCap);
    void paintRunningDot(const RingFrame::RunningDot& dot);
    void paintLongPressRing(const RingFrame::LongPressRing& ring);
    void paintLaunchingCover(const RingFrame::LaunchingCover& cover);

    QPainter& m_painter;
    QTransform m_base;
    QTransform m_device;
    double m_baseOpacity;
    double m_ratio;
    QFont m_font;
    QPalette m_palette;
    SymbolRasters& m_symbols;
    IconRasters& m_icons;
    DiscRasters& m_discs;
    std::optional<QBrush> m_backdrop;
    quint64 m_backdropGeneration;
    bool m_moving;
};

void FramePainter::paintBackground(const RingFrame::BackgroundCircle& circle)
{
    const std::optional<DiscLook> disc = backgroundDisc(circle);
    if (!disc)
        return;
    if (copyDisc(*disc, circle.opacity))
        return;
    fillWithBackdrop(circle.centre, circle.diameter * circle.scale, circle.opacity);
    enter(circle.centre, circle.scale, circle.opacity);
    const QRectF square = centredSquare({}, circle.diameter);
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, withOpacity(circle.color, 0.05));
    gradient.setColorAt(0.5, withOpacity(circle.color, 0.025));
    gradient.setColorAt(1, withOpacity(circle.color, 0.01));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(gradient);
    m_painter.drawEllipse(square);
}

void FramePainter::paintCloseButton(const RingFrame::CloseButton& button)
{
    if (!button.present || !isShown(button.scale, button.opacity) || !isPositive(button.diameter))
        return;
    fillWithBackdrop(button.centre, button.diameter * button.scale, button.opacity * button.materialOpacity);
    enter(button.centre, button.scale, button.opacity);
    const QRectF disc = centredSquare({}, button.diameter);
    if (button.redTintOpacity > 0) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(withOpacity(colorFromString(QStringLiteral("red")), button.redTintOpacity));
        m_painter.drawEllipse(disc);
    }
    if (isPositive(button.glyphSize)) {
        const QImage glyph = symbol(QStringLiteral("xmark"), button.glyphSize, colorFromString(QStringLiteral("grey")));
        if (!glyph.isNull())
            m_painter.drawImage(centredSquare({}, button.glyphSize), glyph);
    }
}

void FramePainter::paintLabel(const RingFrame::HoverLabel& label)
{
    if (!label.present || label.text.isEmpty() || !isShown(label.scale, label.opacity) || !isPositive(label.fontSize))
        return;
    enter(label.centre, label.scale, label.opacity);
    const QFont font = semiboldFontOfSize(m_font, label.fontSize, m_painter.device());
    const QFontMetricsF metrics(font, m_painter.device());
    const QSizeF text(metrics.horizontalAdvance(label.text), metrics.height());
    const QSizeF capsule(text.width() + 2 * label.paddingX, text.height() + 2 * label.paddingY);
    const QRectF rect(-capsule.width() / 2, -capsule.height() / 2, capsule.width(), capsule.height());
    m_painter.fillPath(continuousRoundedRect(rect, rect.height() / 2), label.capsuleColor);
    m_painter.setFont(font);
    m_painter.setPen(label.textColor);
    m_painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, label.text);
}

void FramePainter::paintSlot(const RingFrame::Slot& slot)
{
    if (!isShown(slot.scale, slot.opacity))
        return;
    const std::optional<DiscLook> disc = slotDisc(slot);
    const bool copied = disc && copyDisc(*disc, slot.opacity);
    if (slot.hasIconBackground && !copied)
        fillWithBackdrop(slot.centre, slot.backgroundDiameter * slot.scale, slot.opacity);
    enter(slot.centre, slot.scale, slot.opacity);
    if (slot.hasIconBackground && !copied)
        paintIconBackground(slot);
    if (slot.hasFocusRing)
        paintFocusRing(slot);
    paintIcon(slot);
    if (slot.badge)
        paintBadge(slot, *slot.badge);
    if (slot.deleteButton)
        paintDeleteButton(slot, *slot.deleteButton);
    if (slot.keyCap)
        paintKeyCap(slot, *slot.keyCap);
    if (slot.runningDot)
        paintRunningDot(*slot.runningDot);
    if (slot.longPressRing)
        paintLongPressRing(*slot.longPressRing);
    if (slot.launchingCover)
        paintLaunchingCover(*slot.launchingCover);
}

std::optional<FramePainter::DiscLook> FramePainter::backgroundDisc(const RingFrame::BackgroundCircle& circle)
{
    if (!circle.present || !isShown(circle.scale, circle.opacity) || !isPositive(circle.diameter))
        return std::nullopt;
    return DiscLook{circle.centre, circle.diameter * circle.scale, circle.color, true, {}, 0};
}

std::optional<FramePainter::DiscLook> FramePainter::slotDisc(const RingFrame::Slot& slot)
{
    if (!isShown(slot.scale, slot.opacity) || !slot.hasIconBackground)
        return std::nullopt;
    return DiscLook{slot.centre,           slot.backgroundDiameter * slot.scale,   slot.backgroundTint, false,
                    slot.backgroundStroke, slot.backgroundStrokeWidth * slot.scale};
}

std::optional<FramePainter::DiscPlace> FramePainter::placeDisc(const DiscLook& look) const
{
    // Only where canvas points map to device pixels by a uniform scale and a shift.
    const double k = m_device.m11();
    if (m_device.type() > QTransform::TxScale || m_device.m22() != k || !isPositive(k))
        return std::nullopt;
    const QPointF centre = m_device.map(look.centre);
    const double diameter = look.diameter * k;
    const bool stroked = isPositive(look.strokeWidth) && look.stroke.alpha() > 0;
    const double strokeWidth = stroked ? look.strokeWidth * k : 0.0;
    const double reach = diameter / 2 + strokeWidth / 2 + 1;
    const double left = std::floor(centre.x() - reach);
    const double top = std::floor(centre.y() - reach);
    const double right = std::ceil(centre.x() + reach);
    const double bottom = std::ceil(centre.y() + reach);
    const double limit = 1 << 24;
    if (!isPositive(diameter) || !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right)
        || !std::isfinite(bottom) || std::abs(left) > limit || std::abs(top) > limit || right - left > maxRasterEdge
        || bottom - top > maxRasterEdge)
        return std::nullopt;
    DiscPlace place;
    place.origin = QPoint(static_cast<int>(left), static_cast<int>(top));
    place.size = QSize(static_cast<int>(right - left), static_cast<int>(bottom - top));
    place.centre = centre - QPointF(left, top);
    place.diameter = diameter;
    place.strokeWidth = strokeWidth;
    place.key = DiscKey{m_backdrop ? m_backdropGeneration : 0,
                        keyOf(m_ratio),
                        keyOf(m_device.dx()),
                        keyOf(m_device.dy()),
                        keyOf(k),
                        place.origin.x(),
                        place.origin.y(),
                        keyOf(place.centre.x()),
                        keyOf(place.centre.y()),
                        keyOf(diameter),
                        keyOf(strokeWidth),
                        static_cast<quint64>(look.tint.rgba64()),
                        look.diagonalGradient,
                        static_cast<quint64>(stroked ? look.stroke.rgba64() : QRgba64())};
    return place;
}

void FramePainter::prepareDiscs(const RingFrame& frame)
{
    std::vector<std::pair<DiscLook, DiscPlace>> missing;
    const auto need = [&](const std::optional<DiscLook>& look) {
        if (!look)
            return;
        std::optional<DiscPlace> place = placeDisc(*look);
        if (!place || findDisc(*place))
            return;
        const bool listed = std::any_of(missing.begin(), missing.end(),
                                        [&](const auto& entry) { return entry.second.key == place->key; });
        if (!listed)
            missing.emplace_back(*look, *place);
    };
    need(backgroundDisc(frame.background));
    for (const RingFrame::Slot& slot : frame.slotLayers)
        need(slotDisc(slot));
    // Quick discs never reach the toolkit's painter, so they are made right here; where one cannot
    // be made, the exact one is, and kept as exact.
    std::vector<std::pair<DiscLook, DiscPlace>> exact;
    for (std::pair<DiscLook, DiscPlace>& entry : missing) {
        if (entry.second.key.moving) {
            if (QImage quick = makeMovingDisc(entry.first, entry.second); !quick.isNull()) {
                m_discs.keep(entry.second.key, quick);
                continue;
            }
            entry.second.key.moving = false;
            if (m_discs.find(entry.second.key))
                continue;
        }
        exact.push_back(std::move(entry));
    }
    missing = std::move(exact);
    if (missing.empty())
        return;

    // The toolkit splits every large antialiased fill into jobs on the shared pool and waits for
    // them; for the few hundred fills of a moving frame those wake-ups cost more than the fills.
    // A job already on that pool fills in one go, so the frame's new exact discs are made in one
    // job while this thread waits for it (it touches nothing the job reads meanwhile).
    std::vector<QImage> made(missing.size());
    QSemaphore done;
    QThreadPool::globalInstance()->start([this, &missing, &made, &done] {
        for (size_t i = 0; i < missing.size(); ++i)
            made[i] = makeExactDisc(missing[i].first, missing[i].second);
        done.release();
    });
    done.acquire();
    for (size_t i = 0; i < missing.size(); ++i)
        m_discs.keep(missing[i].second.key, made[i]);
}

const QImage* FramePainter::findDisc(DiscPlace& place)
{
    place.key.moving = false;
    if (const QImage* exact = m_discs.find(place.key); exact || !m_moving)
        return exact;
    place.key.moving = true;
    return m_discs.find(place.key);
}

bool FramePainter::copyDisc(const DiscLook& look, double opacity)
{
    std::optional<DiscPlace> place = placeDisc(look);
    if (!place)
        return false;
    QImage disc;
    if (const QImage* cached = findDisc(*place)) {
        disc = *cached;
    } else {
        disc = makeDisc(look, *place);
        m_discs.keep(place->key, disc);
    }
    // Whole device pixels without a transform: the painter copies the pixels as they are.
    m_painter.save();
    m_painter.setWorldTransform(QTransform());
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setOpacity(m_baseOpacity * opacity);
    m_painter.drawImage(QPointF(place->origin.x() / m_ratio, place->origin.y() / m_ratio), disc);
    m_painter.restore();
    return true;
}

QImage FramePainter::makeDisc(const DiscLook& look, DiscPlace& place) const
{
    if (place.key.moving) {
        if (QImage quick = makeMovingDisc(look, place); !quick.isNull())
            return quick;
        place.key.moving = false;
    }
    return makeExactDisc(look, place);
}

QImage FramePainter::makeMovingDisc(const DiscLook& look, const DiscPlace& place) const
{
    std::optional<MovingDiscRaster::Backdrop> backdrop;
    if (m_backdrop) {
        // Texture pixels map to device pixels by a shift alone wherever the texture was scaled
        // for the device; anything else keeps the exact disc.
        const QTransform toDevice = m_backdrop->transform() * m_device;
        const double left = std::floor(place.origin.x() + 0.5 - toDevice.dx());
        const double top = std::floor(place.origin.y() + 0.5 - toDevice.dy());
        if (toDevice.type() > QTransform::TxTranslate || !std::isfinite(left) || !std::isfinite(top)
            || std::abs(left) > maxTexelOffset || std::abs(top) > maxTexelOffset)
            return {};
        backdrop = MovingDiscRaster::Backdrop{m_backdrop->textureImage(),
                                              QPoint(static_cast<int>(left), static_cast<int>(top))};
    }
    const MovingDiscRaster::Shape shape{place.size, place.centre,          place.diameter, place.strokeWidth,
                                        look.tint,  look.diagonalGradient, look.stroke};
    QImage disc = MovingDiscRaster::make(shape, backdrop ? &*backdrop : nullptr);
    if (!disc.isNull())
        disc.setDevicePixelRatio(m_ratio);
    return disc;
}

QImage FramePainter::makeExactDisc(const DiscLook& look, const DiscPlace& place) const
{
    const QPointF centre = place.centre;
    const double diameter = place.diameter;
    const double strokeWidth = place.strokeWidth;
    QImage disc(place.size, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (m_backdrop) {
        // From the texture's pixels through the canvas to this raster's.
        QBrush backdrop = *m_backdrop;
        backdrop.setTransform(backdrop.transform() * m_device
                              * QTransform::fromTranslate(-place.origin.x(), -place.origin.y()));
        painter.setBrush(backdrop);
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
    }
    if (look.diagonalGradient) {
        const QRectF square = centredSquare(centre, diameter);
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        gradient.setColorAt(0, withOpacity(look.tint, 0.05));
        gradient.setColorAt(0.5, withOpacity(look.tint, 0.025));
        gradient.setColorAt(1, withOpacity(look.tint, 0.01));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(look.tint);
    }
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    if (strokeWidth > 0) {
        QPen pen(look.stroke, strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
    }
    disc.setDevicePixelRatio(m_ratio);
    return disc;
}

void FramePainter::paintIconBackground(const RingFrame::Slot& slot)
{
    if (!isPositive(slot.backgroundDiameter))
        return;
    const QRectF disc = centredSquare({}, slot.backgroundDiameter);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(slot.backgroundTint);
    m_painter.drawEllipse(disc);
    if (isPositive(slot.backgroundStrokeWidth) && slot.backgroundStroke.alpha() > 0) {
        QPen pen(slot.backgroundStroke, slot.backgroundStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawEllipse(disc);
    }
}

void FramePainter::paintFocusRing(const RingFrame::Slot& slot)
{
    if (!isPositive(slot.focusRingSide) || !isPositive(slot.focusRingLineWidth))
        return;
    QPen pen(slot.focusRingColor, slot.focusRingLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    m_painter.strokePath(continuousRoundedRect(centredSquare({}, slot.focusRingSide), slot.focusRingCornerRadius), pen);
}

void FramePainter::paintIcon(const RingFrame::Slot& slot)
{
    const RingFrame::SlotIcon& icon = slot.icon;
    if (!isPositive(icon.side) || !isPositive(icon.pulseScale))
        return;
    // Images are scaled and clipped once into a raster, so the pulse scales one flat picture.
    const QImage picture = icon.kind == RingFrame::SlotIcon::Kind::image
        ? m_icons.get(icon.image, icon.side, icon.cornerRadius, m_ratio)
        : symbol(icon.symbolName, icon.side, icon.symbolColor);
    if (picture.isNull())
        return;
    m_painter.save();
    if (icon.kind == RingFrame::SlotIcon::Kind::image && std::abs(slot.scale * icon.pulseScale - 1) < 1e-9
        && m_device.type() <= QTransform::TxScale && m_device.m11() == m_ratio && m_device.m22() == m_ratio) {
        // At its own size the raster is copied to whole device pixels, untransformed.
        const QPointF topLeft = m_device.map(slot.centre) - QPointF(picture.width() / 2.0, picture.height() / 2.0);
        m_painter.setWorldTransform(QTransform());
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter.drawImage(QPointF(std::round(topLeft.x()) / m_ratio, std::round(topLeft.y()) / m_ratio), picture);
    } else {
        m_painter.scale(icon.pulseScale, icon.pulseScale);
        BandedImagePainter::drawImage(m_painter, SlotOverlayLayout::iconRect(slot), picture);
    }
    m_painter.restore();
}

void FramePainter::paintBadge(const RingFrame::Slot& slot, const RingFrame::Badge& badge)
{
    if (!isShown(badge.scale, badge.opacity))
        return;
    const BadgeDisc disc(badge.text, badge.iconSize);
    const QPointF frame = SlotOverlayLayout::badgeFrame(slot, badge);
    const QPointF centre = disc.discRect(frame).center();
    m_painter.save();
    m_painter.setOpacity(m_painter.opacity() * badge.opacity);
    m_painter.translate(centre);
    m_painter.scale(badge.scale, badge.scale);
    m_painter.translate(-centre);
    disc.paint(m_painter, frame, m_font);
    m_painter.restore();
}

void FramePainter::paintDeleteButton(const RingFrame::Slot& slot, const RingFrame::DeleteButton& button)
{
    if (!(button.opacity > 0))
        return;
    m_painter.save();
    m_painter.setOpacity(m_painter.opacity() * std::min(button.opacity, 1.0));
    DeleteButtonPainter(button.iconSize)
        .paint(m_painter, SlotOverlayLayout::deleteButtonFrame(slot, button), m_palette, button.hoverProgress,
               [this](const QString& name, qreal size, const QColor& color, qreal ratio) {
                   return m_symbols.get(name, size, color, ratio);
               });
    m_painter.restore();
}

void FramePainter::paintKeyCap(const RingFrame::Slot& slot, const RingFrame::KeyCap& keyCap)
{
    const LaunchKeyCap cap(keyCap.text, keyCap.scale, keyCap.color);
    const QSizeF plate = cap.plateSize(m_font, m_painter.device());
    if (plate.isEmpty())
        return;
    cap.paint(m_painter, SlotOverlayLayout::keyCapTopLeft(slot, keyCap, plate), m_font);
}

void FramePainter::paintRunningDot(const RingFrame::RunningDot& dot)
{
    if (!isPositive(dot.diameter))
        return;
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(dot.color);
    m_painter.drawEllipse(centredSquare(SlotOverlayLayout::runningDotCentre(dot), dot.diameter));
}

void FramePainter::paintLongPressRing(const RingFrame::LongPressRing& ring)
{
    const double progress = std::isfinite(ring.progress) ? std::clamp(ring.progress, 0.0, 1.0) : 0.0;
    if (!(progress > 0) || !isPositive(ring.diameter) || !isPositive(ring.lineWidth))
        return;
    // From twelve o'clock clockwise: Qt's angles turn the other way from three o'clock.
    const QRectF circle = centredSquare({}, ring.diameter);
    QPainterPath arc;
    arc.arcMoveTo(circle, 90);
    arc.arcTo(circle, 90, -360 * progress);
    QPen pen(ring.color, ring.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    m_painter.strokePath(arc, pen);
}

void FramePainter::paintLaunchingCover(const RingFrame::LaunchingCover& cover)
{
    if (!(cover.opacity > 0) || !isPositive(cover.diameter))
        return;
    m_painter.save();
    m_painter.setOpacity(m_painter.opacity() * std::min(cover.opacity, 1.0));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.4f));
    m_painter.drawEllipse(centredSquare({}, cover.diameter));
    if (isPositive(cover.spinnerScale)) {
        m_painter.scale(cover.spinnerScale, cover.spinnerScale);
        const QRectF circle = centredSquare({}, spinnerDiameter);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.25f), spinnerLineWidth));
        m_painter.drawEllipse(circle);
        const double start = 90 - (std::isfinite(cover.spinnerAngle) ? std::fmod(cover.spinnerAngle, 360.0) : 0.0);
        QPainterPath arc;
        arc.arcMoveTo(circle, start);
        arc.arcTo(circle, start, -spinnerArcDegrees);
        m_painter.strokePath(arc, QPen(Qt::white, spinnerLineWidth, Qt::SolidLine, Qt::RoundCap));
    }
    m_painter.restore();
}

// Canvas points around an element that its shadows and antialiased edges may reach.
constexpr double reachMargin = 12;

// A square of `side` about the origin, for a length that may be anything.
QRectF squareOf(double side)
{
    return isPositive(side) ? centredSquare({}, side) : QRectF();
}

// Where a slot's layers lie in its own coordinates, before its scale (see SlotOverlayLayout).
QRectF slotReach(const RingFrame::Slot& slot, const QFont& font, const QPaintDevice* device)
{
    QRectF local = squareOf(slot.stackSide);
    if (slot.hasIconBackground)
        local |= squareOf(slot.backgroundDiameter + std::max(0.0, slot.backgroundStrokeWidth));
    if (slot.hasFocusRing)
        local |= squareOf(slot.focusRingSide + std::max(0.0, slot.focusRingLineWidth));
    const QRectF icon = SlotOverlayLayout::iconRect(slot);
    if (isPositive(slot.icon.pulseScale) && icon.isValid())
        local |= centredSquare({}, std::max(icon.width(), icon.height()) * slot.icon.pulseScale);
    if (slot.badge) {
        const BadgeDisc disc(slot.badge->text, slot.badge->iconSize);
        const QRectF rect = disc.discRect(SlotOverlayLayout::badgeFrame(slot, *slot.badge));
        const double grow = std::isfinite(slot.badge->scale) ? std::max(1.0, slot.badge->scale) : 1.0;
        local |= centredSquare(rect.center(), std::max(rect.width(), rect.height()) * grow);
    }
    if (slot.deleteButton) {
        const DeleteButtonPainter button(slot.deleteButton->iconSize);
        const QRectF rect = button.buttonRect(SlotOverlayLayout::deleteButtonFrame(slot, *slot.deleteButton));
        local |= centredSquare(rect.center(), std::max(rect.width(), rect.height()) * 1.1);
    }
    if (slot.keyCap) {
        const LaunchKeyCap cap(slot.keyCap->text, slot.keyCap->scale, slot.keyCap->color);
        const QSizeF plate = cap.plateSize(font, device);
        if (!plate.isEmpty())
            local |= QRectF(SlotOverlayLayout::keyCapTopLeft(slot, *slot.keyCap, plate), plate);
    }
    if (slot.runningDot)
        local |= centredSquare(SlotOverlayLayout::runningDotCentre(*slot.runningDot),
                               std::max(0.0, slot.runningDot->diameter));
    if (slot.longPressRing)
        local |= squareOf(slot.longPressRing->diameter + std::max(0.0, slot.longPressRing->lineWidth));
    if (slot.launchingCover) {
        const double spinner = (spinnerDiameter + spinnerLineWidth)
            * (isPositive(slot.launchingCover->spinnerScale) ? slot.launchingCover->spinnerScale : 0.0);
        local |= squareOf(std::max(slot.launchingCover->diameter, spinner));
    }
    if (!isPositive(slot.scale) || !local.isValid())
        return {};
    return SlotOverlayLayout::toCanvas(slot, local);
}

// A rectangle that holds every pixel painting the element can change, antialiasing and shadows
// included; empty for one that paints nothing or lies beyond any canvas.
QRectF bounded(const QRectF& rect)
{
    const double limit = 1 << 24;
    if (!rect.isValid() || !std::isfinite(rect.left()) || !std::isfinite(rect.top()) || !std::isfinite(rect.right())
        || !std::isfinite(rect.bottom()) || std::abs(rect.left()) > limit || std::abs(rect.top()) > limit
        || std::abs(rect.right()) > limit || std::abs(rect.bottom()) > limit) {
        return {};
    }
    return rect.adjusted(-reachMargin, -reachMargin, reachMargin, reachMargin);
}

QRectF backgroundReach(const RingFrame::BackgroundCircle& circle)
{
    if (!circle.present || !isShown(circle.scale, circle.opacity))
        return {};
    return bounded(centredSquare(circle.centre, circle.diameter * circle.scale));
}

QRectF closeButtonReach(const RingFrame::CloseButton& button)
{
    if (!button.present || !isShown(button.scale, button.opacity))
        return {};
    return bounded(centredSquare(button.centre, std::max(button.diameter, button.glyphSize) * button.scale));
}

QRectF labelReach(const RingFrame::HoverLabel& label, const QFont& font, const QPaintDevice* device)
{
    if (!label.present || label.text.isEmpty() || !isShown(label.scale, label.opacity) || !isPositive(label.fontSize))
        return {};
    const QFontMetricsF metrics(semiboldFontOfSize(font, label.fontSize, device), device);
    const QSizeF capsule(metrics.horizontalAdvance(label.text) + 2 * label.paddingX,
                         metrics.height() + 2 * label.paddingY);
    return bounded(
        QRectF(label.centre - QPointF(capsule.width(), capsule.height()) * label.scale / 2, capsule * label.scale));
}

QRectF shownSlotReach(const RingFrame::Slot& slot, const QFont& font, const QPaintDevice* device)
{
    return isShown(slot.scale, slot.opacity) ? bounded(slotReach(slot, font, device)) : QRectF();
}

// While the ring moves, an element that moved or grew by less than this many device pixels, and
// faded by less than half an alpha step, since it was last painted is left as it was painted: a
// quarter of what a moving frame's quick discs may already lie from the exact edge.
constexpr double unseenShift = 1.0 / 16;
constexpr double unseenFade = 0.5 / 255;

// Whether `is` differs from `was` only in its place, scale and opacity, and in those by less than
// the above; `extent` is how far apart the element's farthest points lie at scale 1.
template <typename Element>
bool barelyChanged(const Element& was, const Element& is, double extent, double ratio)
{
    Element alike = is;
    alike.centre = was.centre;
    alike.scale = was.scale;
    alike.opacity = was.opacity;
    if (!(alike == was) || isShown(was.scale, was.opacity) != isShown(is.scale, is.opacity))
        return false;
    const double shift = unseenShift / ratio;
    // Growing about its centre moves an element's farthest point by half its extent times the
    // change of scale; the whole extent keeps a margin.
    return std::abs(is.centre.x() - was.centre.x()) < shift && std::abs(is.centre.y() - was.centre.y()) < shift
        && std::abs(is.scale - was.scale) * extent < shift && std::abs(is.opacity - was.opacity) < unseenFade;
}

} // namespace

QRectF RingPainter::reach(const RingFrame& frame, const QPaintDevice* device)
{
    const QFont font = QGuiApplication::font();
    QRectF reach =
        backgroundReach(frame.background) | closeButtonReach(frame.closeButton) | labelReach(frame.label, font, device);
    for (const RingFrame::Slot& slot : frame.slotLayers)
        reach |= shownSlotReach(slot, font, device);
    return reach;
}

QRect RingPainter::changedArea(const RingFrame& before, const RingFrame& after, const QPaintDevice* device)
{
    // A frame that comes to rest trades its quick discs for exact ones; that and what changes
    // every element is painted again whole.
    const auto sameOrder = [&] {
        return std::equal(before.slotLayers.begin(), before.slotLayers.end(), after.slotLayers.begin(),
                          after.slotLayers.end(),
                          [](const RingFrame::Slot& a, const RingFrame::Slot& b) { return a.id == b.id; });
    };
    if ((before.isMoving && !after.isMoving) || before.isDarkAppearance != after.isDarkAppearance
        || before.canvasSize != after.canvasSize || !sameOrder()) {
        return (reach(before, device) | reach(after, device)).toAlignedRect();
    }
    const QFont font = QGuiApplication::font();
    QRectF changed;
    const auto both = [&changed](const QRectF& was, const QRectF& is) { changed |= was | is; };
    if (!(before.background == after.background))
        both(backgroundReach(before.background), backgroundReach(after.background));
    if (!(before.closeButton == after.closeButton))
        both(closeButtonReach(before.closeButton), closeButtonReach(after.closeButton));
    if (!(before.label == after.label))
        both(labelReach(before.label, font, device), labelReach(after.label, font, device));
    for (size_t i = 0; i < after.slotLayers.size(); ++i) {
        const RingFrame::Slot& was = before.slotLayers[i];
        const RingFrame::Slot& is = after.slotLayers[i];
        if (!(was == is))
            both(shownSlotReach(was, font, device), shownSlotReach(is, font, device));
    }
    return changed.toAlignedRect();
}

RingFrame RingPainter::withoutUnseenChanges(const RingFrame& before, RingFrame after, const QPaintDevice* device)
{
    if (!after.isMoving)
        return after;
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    if (!(ratio > 0) || !std::isfinite(ratio))
        return after;
    if (barelyChanged(before.background, after.background, std::max(0.0, before.background.diameter), ratio))
        after.background = before.background;
    const RingFrame::CloseButton& button = before.closeButton;
    if (barelyChanged(button, after.closeButton, std::max({0.0, button.diameter, button.glyphSize}), ratio))
        after.closeButton = button;
    if (before.slotLayers.size() != after.slotLayers.size())
        return after;
    const QFont font = QGuiApplication::font();
    for (size_t i = 0; i < after.slotLayers.size(); ++i) {
        const RingFrame::Slot& was = before.slotLayers[i];
        RingFrame::Slot& is = after.slotLayers[i];
        if (was.id != is.id)
            continue;
        // The reach holds everything the slot paints, at its scale.
        const QRectF reach = shownSlotReach(was, font, device);
        const double extent = isPositive(was.scale) ? std::hypot(reach.width(), reach.height()) / was.scale : 0.0;
        if (barelyChanged(was, is, extent, ratio))
            is = was;
    }
    return after;
}

struct RingPainter::Caches {
    SymbolRasters symbols;
    IconRasters icons;
    DiscRasters discs;
    BackdropTexture backdrop;
    std::vector<int> order;
};

RingPainter::RingPainter()
    : m_caches(std::make_unique<Caches>())
{
}

RingPainter::~RingPainter() = default;

void RingPainter::paint(QPainter& painter, const RingFrame& frame, const Backdrop& backdrop)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    std::optional<QBrush> backdropBrush = m_caches->backdrop.brush(backdrop, ratio);
    FramePainter frames(painter, m_caches->symbols, m_caches->icons, m_caches->discs, std::move(backdropBrush),
                        m_caches->backdrop.generation(), frame.isDarkAppearance, frame.isMoving);

    frames.prepareDiscs(frame);
    frames.paintBackground(frame.background);
    frames.paintCloseButton(frame.closeButton);
    frames.paintLabel(frame.label);

    // The frame lists its slots in paint order; a higher z is painted above whatever its place,
    // as the hit tester searches them.
    std::vector<int>& order = m_caches->order;
    order.resize(frame.slotLayers.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    const auto byZ = [&frame](int a, int b) {
        return frame.slotLayers[static_cast<size_t>(a)].z < frame.slotLayers[static_cast<size_t>(b)].z;
    };
    if (!std::is_sorted(order.begin(), order.end(), byZ))
        std::stable_sort(order.begin(), order.end(), byZ);
    for (int index : order)
        frames.paintSlot(frame.slotLayers[static_cast<size_t>(index)]);
    painter.restore();
    m_caches->discs.endPaint();
}

void RingPainter::releaseFrameCaches()
{
    m_caches->discs.clear();
    m_caches->backdrop.clear();
}

} // namespace quorbi
