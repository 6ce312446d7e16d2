/*
 * Paints twelve spokes in a circle and moves the strongest one on a step every 80 ms, a full turn
 * in 960 ms. showEvent() starts the timer, timerEvent() advances m_step and asks for a repaint,
 * and hideEvent() stops the timer; an m_timerId of 0 means none is running. paintEvent() centres
 * the block whose height sizeHint() works out.
 */
#include "components/LoadingIndicator.h"

#include "components/Theme.h"

#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace quorbi {

namespace {
constexpr int kSpokes = 12;
constexpr int kSpinnerSize = 20;
constexpr int kLabelGap = 8;
constexpr int kStepMs = 80;
} // namespace

LoadingIndicator::LoadingIndicator(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
{
    setFont(Theme::font(this, 12));
    setAccessibleName(label.isEmpty() ? QStringLiteral("Loading") : label);
}

QSize LoadingIndicator::sizeHint() const
{
    int width = kSpinnerSize;
    int height = kSpinnerSize;
    if (!m_label.isEmpty()) {
        const QFontMetrics metrics(font());
        width = std::max(width, metrics.horizontalAdvance(m_label));
        height += kLabelGap + metrics.height();
    }
    return {width, height};
}

void LoadingIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize hint = sizeHint();
    const qreal top = (height() - hint.height()) / 2.0;
    const QPointF centre(width() / 2.0, top + kSpinnerSize / 2.0);
    const QColor colour = Theme::secondary(palette());
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is strongest; those behind it fade out.
        const int age = (m_step - i + kSpokes) % kSpokes;
        // With m_step 2, spoke 1 has age 1 and spoke 3 has (2 - 3 + 12) % 12 = 11. Age 0 gives 1.0
        // and age 11 about 0.22, so the tail stays visible.
        painter.setPen(
            QPen(Theme::withOpacity(colour, 1.0 - age / double(kSpokes) * 0.85), 2, Qt::SolidLine, Qt::RoundCap));
        // Angle 0 points straight up, as y grows downwards, and larger angles go clockwise.
        const qreal angle = 2 * M_PI * i / kSpokes;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * (kSpinnerSize * 0.25), centre + direction * (kSpinnerSize * 0.48));
    }
    if (!m_label.isEmpty()) {
        painter.setPen(colour);
        painter.drawText(QRectF(0, top + kSpinnerSize + kLabelGap, width(), height()), Qt::AlignHCenter | Qt::AlignTop,
                         m_label);
    }
}

void LoadingIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A second timer would overwrite the first one's id, and that one could no longer be stopped.
    if (m_timerId == 0) {
        m_timerId = startTimer(kStepMs);
    }
}

void LoadingIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_timerId != 0) {
        killTimer(m_timerId);
        // m_step is kept, so the spinner resumes where it stopped.
        m_timerId = 0;
    }
}

void LoadingIndicator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    m_step = (m_step + 1) % kSpokes;
    update();
}

} // namespace quorbi
