/*
 * A button with two looks: an ordinary "Copy" button drawn by GeneralButtonStyle, and a green
 * "Copied" confirmation drawn here. setShowsFeedback() stores the state, relabels the button and
 * disables it, and paintEvent() picks the drawing from that stored flag. Nothing here times the
 * way back, so the caller ends the confirmation by passing false.
 */
#include "settings/CopyFeedbackButton.h"

#include "components/ContinuousCorners.h"
#include "components/NamedColors.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QPainter>

namespace quorbi {

CopyFeedbackButton::CopyFeedbackButton(QWidget* parent)
    : GeneralButtonStyle(tr("Copy"), QStringLiteral("doc.on.doc"), parent)
{
    setFont(Theme::font(this, 11));
}

void CopyFeedbackButton::setShowsFeedback(bool showsFeedback)
{
    m_showsFeedback = showsFeedback;
    setText(showsFeedback ? tr("Copied") : tr("Copy"));
    setSymbolName(symbolName());
    setAccessibleName(text());
    setEnabled(!showsFeedback);
    update();
}

void CopyFeedbackButton::paintEvent(QPaintEvent* event)
{
    if (!m_showsFeedback) {
        GeneralButtonStyle::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green = NamedColors::color(NamedColors::Name::green, palette());
    // The half-pixel inset puts the 1-unit outline wholly inside the widget; drawn on the bare
    // rect, its outer half would be clipped.
    const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6);
    painter.fillPath(shape, Theme::withOpacity(green, 0.5));
    painter.setPen(QPen(green, 1));
    painter.drawPath(shape);

    const QFontMetrics metrics(font());
    // Integer arithmetic rounds down: a font height of 15 gives 45 / 4 = 11.
    const int glyph = metrics.height() * 3 / 4;
    const int gap = Theme::px(4);
    const int contentWidth = glyph + gap + metrics.horizontalAdvance(text());
    // Glyph, gap and text are centred as one group: width 100 and content 60 start at x = 20.
    const int x = (width() - contentWidth) / 2;
    const QImage symbol =
        Symbols::tinted(QStringLiteral("checkmark"), glyph, Theme::primary(palette()), devicePixelRatioF());
    if (!symbol.isNull())
        painter.drawImage(QPointF(x, (height() - glyph) / 2.0), symbol);
    painter.setPen(Theme::primary(palette()));
    painter.drawText(QRect(x + glyph + gap, 0, width() - x - glyph - gap, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

} // namespace quorbi
