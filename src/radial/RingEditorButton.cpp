/*
 * Sizes and paints a button made of a symbol followed by text. The size hint and the painting both
 * measure the text with labelFont(), so the row fits the size asked for. A new look or a pointer
 * entering or leaving only stores state and schedules a repaint; paintEvent() then picks the
 * colours from it.
 */
#include "radial/RingEditorButton.h"

#include "components/ContinuousCorners.h"
#include "shared/symbols/Symbols.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quorbi {

RingEditorButton::RingEditorButton(const QString& symbol, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setText(text);
}

void RingEditorButton::setLook(const Look& look)
{
    m_look = look;
    // A look holds colours only, so a repaint is enough and the layout need not measure the button
    // again.
    update();
}

QFont RingEditorButton::labelFont() const
{
    QFont labelFont = font();
    labelFont.setPixelSize(textPixelSize);
    labelFont.setWeight(QFont::Medium);
    return labelFont;
}

QSize RingEditorButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // A text 60 wide gives 14 + 6 + 60 + 32 = 112. Fractions are rounded up below, so the content
    // is never short of room at this size.
    const qreal width = symbolSize + spacing + metrics.horizontalAdvance(text()) + 2 * horizontalPadding;
    const qreal height = std::max(symbolSize, metrics.height()) + 2 * verticalPadding;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

QSize RingEditorButton::minimumSizeHint() const
{
    return sizeHint();
}

void RingEditorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted below, so fill, outline, symbol and text fade together.
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);

    // The outline's stroke is centred on the shape, so half of it would fall outside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(bounds, cornerRadius);
    // A disabled button keeps the plain fill even with the pointer over it.
    painter.fillPath(shape, m_hovering && isEnabled() ? m_look.hoverFill : m_look.fill);
    painter.setPen(QPen(m_look.outline, 1.0));
    painter.drawPath(shape);

    const QColor labelColor = m_look.labelColor.value_or(palette().color(QPalette::WindowText));
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(text());
    const qreal contentWidth = symbolSize + spacing + textWidth;
    // Centres symbol and text as one row. At the hinted width of 112 with 80 of content this
    // leaves 16 on each side; a narrower widget can make it negative, which cuts both ends.
    const qreal left = (width() - contentWidth) / 2.0;
    const qreal middle = height() / 2.0;

    const QImage glyph = Symbols::tinted(m_symbol, symbolSize, labelColor, devicePixelRatioF());
    if (!glyph.isNull())
        painter.drawImage(QPointF(left, middle - symbolSize / 2.0), glyph);

    painter.setFont(font);
    painter.setPen(labelColor);
    painter.drawText(QRectF(left + symbolSize + spacing, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

void RingEditorButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void RingEditorButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

} // namespace quorbi
