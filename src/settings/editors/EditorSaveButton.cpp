/*
 * Paints a push button from its own state: background, outline, a glyph slot and the text. The
 * setters and hover events store a value and ask for a repaint, and paintEvent reads those values
 * back. While the button is busy, a timer advances a step counter from which the spinner is drawn.
 */
#include "settings/editors/EditorSaveButton.h"

#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <cmath>

namespace quorbi {

namespace {

constexpr int spinnerSteps = 12;

} // namespace

EditorSaveButton::EditorSaveButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(Theme::font(this, 12, QFont::DemiBold));
}

void EditorSaveButton::setSymbolName(const QString& symbolName)
{
    m_symbolName = symbolName;
    update();
}

// A call with the current value returns early, so at most one timer runs. At 80 ms a step, the 12
// steps make a full turn in about 960 ms.
void EditorSaveButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busy && !m_timerId)
        m_timerId = startTimer(80);
    if (!busy && m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    update();
}

QSize EditorSaveButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + Theme::px(12 + 7 + 40), metrics.height() + Theme::px(20)};
}

void EditorSaveButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void EditorSaveButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void EditorSaveButton::timerEvent(QTimerEvent* event)
{
    // The base class runs timers of its own on this object, so ids other than the spinner's must
    // reach it.
    if (event->timerId() == m_timerId) {
        m_step = (m_step + 1) % spinnerSteps;
        update();
        return;
    }
    QPushButton::timerEvent(event);
}

void EditorSaveButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Theme::accent(palette());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Theme::px(6), Theme::px(6));
    const qreal fill = !isEnabled() ? 0.05 : (m_hovered ? 0.2 : 0.1);
    painter.fillPath(shape, Theme::withOpacity(accent, fill));
    painter.setPen(QPen(Theme::withOpacity(accent, hasFocus() ? 0.8 : 0.3), hasFocus() ? 2 : 1));
    painter.drawPath(shape);

    const QColor ink = isEnabled() ? Theme::primary(palette()) : Theme::secondary(palette());
    const QFontMetrics metrics(font());
    const int glyph = Theme::px(14);
    const int gap = Theme::px(7);
    const int textWidth = metrics.horizontalAdvance(text());
    const int total = glyph + gap + textWidth;
    // Glyph, gap and text are centred as one group: 14 + 7 + 79 makes 100, so a width of 300 puts
    // the glyph at 100 and the text at 121. The glyph's place is kept even without a symbol.
    const int left = (width() - total) / 2;
    const QRect glyphRect(left, (height() - glyph) / 2, glyph, glyph);
    if (m_busy) {
        painter.save();
        painter.translate(glyphRect.center());
        for (int i = 0; i < spinnerSteps; ++i) {
            QColor spoke = ink;
            // Adding spinnerSteps keeps the remainder from going negative. With m_step at 3, spoke
            // 3 is faintest at 0.15 and spoke 2 strongest at about 0.93, so the bright end moves
            // clockwise as the step grows.
            spoke.setAlphaF(0.15 + 0.85 * ((i + spinnerSteps - m_step) % spinnerSteps) / spinnerSteps);
            painter.setPen(QPen(spoke, 1.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -glyph * 0.25), QPointF(0, -glyph * 0.45));
            painter.rotate(360.0 / spinnerSteps);
        }
        painter.restore();
    } else if (!m_symbolName.isEmpty()) {
        painter.drawImage(glyphRect, Symbols::tinted(m_symbolName, glyph, ink, devicePixelRatioF()));
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(left + glyph + gap, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace quorbi
