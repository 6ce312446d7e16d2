/*
 * Paints and sizes the face of a recorder field and narrows a button's key handling to what
 * recording needs. The owner pushes in the text and the recording state; that state then decides
 * the colours and whether keys are acted on or passed to the parent. Key activation goes out as a
 * click on the press itself, and a focus loss as focusLost once window and pop-up changes are
 * sorted out.
 */
#include "settings/shortcuts/RecorderFieldLabel.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace quorbi {

namespace {

const QColor recordingBlue(0, 122, 255);
constexpr qreal cornerRadius = 6;
constexpr qreal fieldMinimumWidth = 120;
constexpr qreal horizontalPadding = 12;
constexpr qreal verticalPadding = 6;
constexpr qreal focusRingWidth = 3;

bool activates(const QKeyEvent* event)
{
    const int key = event->key();
    // Modifiers must match exactly, so Shift+Space does not activate the field.
    return event->modifiers() == Qt::NoModifier
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

} // namespace

RecorderFieldLabel::RecorderFieldLabel(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(Theme::px(Theme::labelPoints));
    setFont(mono);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RecorderFieldLabel::setRecording(bool recording)
{
    // The owner calls this at each redraw, so an unchanged state costs no extra repaint.
    if (m_recording == recording)
        return;
    m_recording = recording;
    update();
}

QSize RecorderFieldLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // At one pixel per point, text 80 px wide gives 80 + 24 = 104 and the field stays at 120,
    // while 110 px gives 134. With the fixed size policy the field's width follows its text.
    const int width = metrics.horizontalAdvance(text()) + 2 * Theme::px(horizontalPadding);
    return {std::max(width, Theme::px(fieldMinimumWidth)), metrics.height() + 2 * Theme::px(verticalPadding)};
}

QSize RecorderFieldLabel::minimumSizeHint() const
{
    return sizeHint();
}

void RecorderFieldLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // Half a pixel in, so the 1 px outline falls inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(bounds, cornerRadius);

    QColor fill;
    if (m_recording)
        fill = Theme::withOpacity(recordingBlue, 0.1);
    else
        fill = Theme::withOpacity(Theme::primary(colours), m_hovered ? 0.08 : 0.05);
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(m_recording ? recordingBlue : Theme::withOpacity(QColor(Qt::gray), 0.3), 1));
    if (hasFocus() && !m_recording) {
        // The 3 px stroke is centred on its path: an inset of 1.5 puts its outer edge on the
        // widget's border, and the radius drops to 4.5 to keep the curves parallel.
        const qreal inset = focusRingWidth / 2;
        const QPainterPath ring =
            continuousRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius - inset);
        painter.strokePath(ring, QPen(Theme::accent(colours), focusRingWidth));
    }

    painter.setPen(m_recording ? recordingBlue : Theme::primary(colours));
    painter.setFont(font());
    const int padding = Theme::px(horizontalPadding);
    painter.drawText(rect().adjusted(padding, 0, -padding, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void RecorderFieldLabel::keyPressEvent(QKeyEvent* event)
{
    // While recording every key belongs to the recording; a key it passes on must not start a
    // new one.
    if (m_recording) {
        event->ignore();
        return;
    }
    if (activates(event)) {
        // A held key clicks once; its repeats are accepted but dropped.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    // Bypasses QAbstractButton, whose own handling would move the focus on arrow keys.
    QWidget::keyPressEvent(event);
}

void RecorderFieldLabel::keyReleaseEvent(QKeyEvent* event)
{
    // The press has already clicked, so the release must not count again.
    if (m_recording || activates(event)) {
        event->ignore();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void RecorderFieldLabel::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // After these two the label is still its window's focus widget, so they do not count as
    // leaving it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        emit focusLost();
}

void RecorderFieldLabel::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void RecorderFieldLabel::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

} // namespace quorbi
