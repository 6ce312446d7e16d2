/*
 * Draws and sizes a push button made of an optional symbol and an optional text on a tinted
 * rounded rectangle. Pointer, hide and lit changes set two flags and request a repaint; painting
 * then turns the flags into a fill opacity. The size hint and the painting add up the same symbol,
 * gap and text widths, so a change to one must be made in the other.
 */
#include "settings/menus/TintedButton.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace quorbi {

namespace {

constexpr qreal cornerRadius = 6;
constexpr qreal symbolPoints = 14;
constexpr qreal textPoints = 13;
constexpr qreal symbolTextSpacing = 6;
constexpr qreal verticalInset = 8;

} // namespace

TintedButton::TintedButton(const QString& symbolName, const QString& text, Tint tint, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbolName(symbolName)
    , m_tint(std::move(tint))
{
    setText(text);
    // Reached by Tab; a click leaves the focus where it was, as a plain button does.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TintedButton::setFrame(qreal widthPoints, qreal heightPoints)
{
    // Once set, this size is also what sizeHint returns, so the text and symbol no longer
    // influence the layout.
    m_frame = QSize(Theme::px(widthPoints), Theme::px(heightPoints));
    setFixedSize(m_frame);
    updateGeometry();
}

void TintedButton::setLit(bool lit)
{
    if (m_lit == lit)
        return;
    m_lit = lit;
    update();
}

qreal TintedButton::fillOpacity() const
{
    // Lit wins over hovering: a lit button stays at 0.3 when the pointer enters or leaves.
    if (m_lit)
        return 0.3;
    return m_hovering ? 0.2 : 0.1;
}

QSize TintedButton::sizeHint() const
{
    // A default QSize is invalid, which is how a button without a fixed frame is told apart.
    if (m_frame.isValid())
        return m_frame;
    const QFontMetrics metrics(Theme::font(this, textPoints, QFont::Medium));
    // With one pixel per point, a text 40 wide beside a symbol needs 14 + 6 + 40 = 60, plus 8 on
    // either side, so 76.
    int width = metrics.horizontalAdvance(text());
    if (!m_symbolName.isEmpty())
        width += Theme::px(symbolPoints) + (text().isEmpty() ? 0 : Theme::px(symbolTextSpacing));
    const int height = std::max(metrics.height(), Theme::px(symbolPoints)) + 2 * Theme::px(verticalInset);
    return {width + 2 * Theme::px(verticalInset), height};
}

QSize TintedButton::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout does not squeeze the button below its content.
    return sizeHint();
}

bool TintedButton::event(QEvent* event)
{
    // A button hidden under the pointer gets no leave event; it must not come back lit.
    if (event->type() == QEvent::Hide)
        setHovering(false);
    return QAbstractButton::event(event);
}

void TintedButton::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void TintedButton::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void TintedButton::keyPressEvent(QKeyEvent* event)
{
    // Return is handled here and not passed on; Space reaches the base class, which presses the
    // button itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TintedButton::setHovering(bool hovering)
{
    // Enter, leave and hide events all end here, and the check keeps hoverChanged to real changes:
    // hiding a button that was not hovered emits nothing. The flag is set before the signal, so a
    // slot that asks isHovering gets the new state.
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    update();
    emit hoverChanged(hovering);
}

void TintedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = m_tint ? m_tint(palette()) : Theme::accent(palette());
    // The half-pixel inset centres a one-pixel outline on the pixel row: a 100 by 28 button gets a
    // shape of 99 by 27 starting at 0.5, 0.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(frame, Theme::px(cornerRadius));
    painter.fillPath(shape, Theme::withOpacity(tint, fillOpacity()));
    painter.setPen(QPen(Theme::withOpacity(tint, hasFocus() ? 1.0 : 0.3), hasFocus() ? 2.0 : 1.0));
    painter.drawPath(shape);

    const QColor ink = Theme::primary(palette());
    const QFont textFont = Theme::font(this, textPoints, QFont::Medium);
    const QFontMetrics metrics(textFont);
    const int symbolSize = m_symbolName.isEmpty() ? 0 : Theme::px(symbolPoints);
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const int gap = symbolSize > 0 && textWidth > 0 ? Theme::px(symbolTextSpacing) : 0;
    const int contentWidth = symbolSize + gap + textWidth;
    // Symbol and text are centred as one group: in a width of 120, content of 14 + 6 + 40 = 60
    // starts at 30 and the text at 50.
    int x = (width() - contentWidth) / 2;
    if (symbolSize > 0) {
        const QImage glyph = Symbols::tinted(m_symbolName, symbolSize, ink, devicePixelRatioF());
        // A symbol that yields no image is skipped, but its space stays reserved, so the text
        // keeps its place.
        if (!glyph.isNull())
            painter.drawImage(QPointF(x, (height() - symbolSize) / 2.0), glyph);
        x += symbolSize + gap;
    }
    if (textWidth > 0) {
        painter.setFont(textFont);
        painter.setPen(ink);
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

} // namespace quorbi
