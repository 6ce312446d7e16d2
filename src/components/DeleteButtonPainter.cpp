/*
 * Paints a round button from one icon size and a hover progress, keeping no state between calls.
 * The disc, the offset and the square all derive from diameter(), so changing that rescales the
 * whole button. paint places the square, scales about its centre, then draws shadow, disc and
 * cross from bottom to top. The square from buttonRect does not grow with the hover; only the
 * painting does.
 */
#include "components/DeleteButtonPainter.h"

#include "components/Appearance.h"
#include "components/SoftShadow.h"
#include "shared/symbols/Symbols.h"
#include "shared/text/ColorText.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorbi {

namespace {

qreal clampedProgress(qreal progress)
{
    // std::clamp would pass NaN through, so non-finite progress is caught first; an infinite one
    // also counts as 0.
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}

QColor mixed(const QColor& from, const QColor& to, qreal amount)
{
    // Each channel moves linearly: from 0.2 to 1.0 at 0.25 gives 0.4. The amount must be within
    // 0..1 for the result to stay between the two colours.
    const auto mix = [amount](float a, float b) { return static_cast<float>(a + (b - a) * amount); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

} // namespace

DeleteButtonPainter::DeleteButtonPainter(qreal iconSize)
    : m_iconSize(iconSize)
{
}

qreal DeleteButtonPainter::diameter() const
{
    return m_iconSize * 0.35;
}

qreal DeleteButtonPainter::discDiameter() const
{
    return diameter() * 0.85;
}

QPointF DeleteButtonPainter::shift() const
{
    return {diameter() * 0.05, -diameter() * 0.05};
}

QRectF DeleteButtonPainter::buttonRect(const QPointF& frameTopLeft) const
{
    // For an icon of 80 the edge is 28 and the shift 1.4, so a frame at (10, 10) gives a square at
    // (11.4, 8.6); y grows downwards, hence the negative shift.
    return {frameTopLeft + shift(), QSizeF(diameter(), diameter())};
}

qreal DeleteButtonPainter::scale(qreal hoverProgress)
{
    return 1 + 0.1 * clampedProgress(hoverProgress);
}

QColor DeleteButtonPainter::discColor(const QPalette& palette)
{
    const float level = isDarkAppearance(palette) ? 0.2f : 0.9f;
    return QColor::fromRgbF(level, level, level);
}

QColor DeleteButtonPainter::crossColor(const QPalette& palette, qreal hoverProgress)
{
    const QColor rest = isDarkAppearance(palette) ? QColor(Qt::white) : colorFromString(QStringLiteral("grey"));
    return mixed(rest, colorFromString(QStringLiteral("red")), clampedProgress(hoverProgress));
}

void DeleteButtonPainter::paint(QPainter& painter, const QPointF& frameTopLeft, const QPalette& palette,
                                qreal hoverProgress) const
{
    paint(painter, frameTopLeft, palette, hoverProgress, &Symbols::tinted);
}

void DeleteButtonPainter::paint(QPainter& painter, const QPointF& frameTopLeft, const QPalette& palette,
                                qreal hoverProgress, const SymbolSource& symbols) const
{
    const QRectF button = buttonRect(frameTopLeft);
    // A size that is not a finite positive number draws nothing.
    if (!button.isValid() || !std::isfinite(button.width()) || !std::isfinite(button.height()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal growth = scale(hoverProgress);
    painter.translate(button.center());
    painter.scale(growth, growth);
    painter.translate(-button.center());

    const qreal inset = (diameter() - discDiameter()) / 2;
    QPainterPath disc;
    disc.addEllipse(button.adjusted(inset, inset, -inset, -inset));
    paintSoftShadow(painter, disc, 2, QColor::fromRgbF(0, 0, 0, 0.2f), QPointF(0, 1));
    painter.fillPath(disc, discColor(palette));

    // Rasterised at the grown size so the hovered cross stays sharp.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // With a device ratio of 2 at full hover the cross is requested at 2 * 1.1 = 2.2. An empty
    // source gives a null image, and only the shadow and disc appear.
    const QImage cross = symbols
        ? symbols(QStringLiteral("xmark.circle.fill"), diameter(), crossColor(palette, hoverProgress), ratio * growth)
        : QImage();
    if (!cross.isNull())
        painter.drawImage(button, cross);
    painter.restore();
}

} // namespace quorbi
