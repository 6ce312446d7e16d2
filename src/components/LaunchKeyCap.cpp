/*
 * Measures and draws one key cap directly through a QPainter, with no widget of its own. paint()
 * gets its plate from plateSize(), which measures the text in the same semibold font that paint()
 * draws with, so the two agree. The layers then go from back to front: shadow, fill, outline,
 * text. Nothing changes after construction, and the painter gets its own state back at the end.
 */
#include "components/LaunchKeyCap.h"

#include "components/ContinuousCorners.h"
#include "components/DecorationFont.h"
#include "components/SoftShadow.h"
#include "shared/ClearColor.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace quorbi {

LaunchKeyCap::LaunchKeyCap(QString keyText, qreal scale, QColor color)
    : m_keyText(std::move(keyText))
    , m_scale(scale)
    , m_color(color)
{
}

qreal LaunchKeyCap::textSize() const
{
    return 10 * m_scale;
}

qreal LaunchKeyCap::cornerRadius() const
{
    return 4 * m_scale;
}

qreal LaunchKeyCap::outlineWidth() const
{
    return 0.5 * m_scale;
}

int LaunchKeyCap::characterCount() const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_keyText);
    int count = 0;
    // toNextBoundary() gives -1 past the end, which stops the loop; a letter with a combining
    // accent counts once and an empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool LaunchKeyCap::usesBuiltInFill() const
{
    return !m_color.isValid() || isClearColor(m_color);
}

QSizeF LaunchKeyCap::plateSize(const QSizeF& textSize, int characterCount, qreal scale)
{
    // At scale 2 one character 14 wide and 24 high gets a 32 x 32 plate; two characters 40 wide
    // get 40 + 2 * 8 = 56 by 32.
    const qreal minimum = 16 * scale;
    const qreal padding = characterCount > 1 ? 4 * scale : 0;
    return {std::max(minimum, textSize.width()) + 2 * padding, std::max(minimum, textSize.height())};
}

QSizeF LaunchKeyCap::plateSize(const QFont& baseFont, const QPaintDevice* device) const
{
    // Tested before a font is built from the scale. The default QSizeF is invalid (-1 by -1),
    // which paint() takes as nothing to draw.
    if (!std::isfinite(m_scale) || m_scale <= 0)
        return {};
    const QFontMetricsF metrics(semiboldFontOfSize(baseFont, textSize(), device), device);
    // No text counts as no height either, so the plate falls back to the minimum square.
    const QSizeF text =
        m_keyText.isEmpty() ? QSizeF(0, 0) : QSizeF(metrics.horizontalAdvance(m_keyText), metrics.height());
    return plateSize(text, characterCount(), m_scale);
}

QColor LaunchKeyCap::builtInTopColor()
{
    return QColor::fromRgbF(0.3f, 0.3f, 0.34f);
}

QColor LaunchKeyCap::builtInBottomColor()
{
    return QColor::fromRgbF(0.16f, 0.16f, 0.19f);
}

void LaunchKeyCap::paint(QPainter& painter, const QPointF& topLeft, const QFont& baseFont) const
{
    const QRectF plate(topLeft, plateSize(baseFont, painter.device()));
    // A size that is not a finite positive number draws nothing.
    if (!plate.isValid() || !std::isfinite(plate.width()) || !std::isfinite(plate.height()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QPainterPath shape = continuousRoundedRect(plate, cornerRadius());
    paintSoftShadow(painter, shape, 1.5 * m_scale, QColor::fromRgbF(0, 0, 0, 0.35f), QPointF(0, m_scale));
    if (usesBuiltInFill()) {
        QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
        fill.setColorAt(0, builtInTopColor());
        fill.setColorAt(1, builtInBottomColor());
        painter.fillPath(shape, fill);
    } else {
        painter.fillPath(shape, m_color);
    }
    // The stroke is centred on the path, so half its width, 0.25 at scale 1, lies outside the
    // plate.
    QPen outline(QColor::fromRgbF(1, 1, 1, 0.25f), outlineWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(10);
    painter.strokePath(shape, outline);

    if (!m_keyText.isEmpty()) {
        painter.setFont(semiboldFontOfSize(baseFont, textSize(), painter.device()));
        painter.setPen(Qt::white);
        painter.drawText(plate, Qt::AlignCenter | Qt::TextSingleLine, m_keyText);
    }
    painter.restore();
}

} // namespace quorbi
