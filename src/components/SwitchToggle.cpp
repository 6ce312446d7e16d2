/*
 * Paints a checkable button as a track with a round knob, leaving the checked state, toggling and
 * signals to QAbstractButton. The size hint and the painting share the same track constants, so
 * the two change together.
 */
#include "components/SwitchToggle.h"

#include "components/Theme.h"

#include <QPainter>

namespace quorbi {

namespace {
// The small control size.
constexpr int kTrackWidth = 32;
constexpr int kTrackHeight = 18;
constexpr int kKnobInset = 2;
} // namespace

SwitchToggle::SwitchToggle(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize SwitchToggle::sizeHint() const
{
    // The extra 2 leave one pixel on each side of the track, into which the focus outline reaches.
    return {kTrackWidth + 2, kTrackHeight + 2};
}

void SwitchToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(1, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const QPalette& pal = palette();
    QColor trackColor = isChecked() ? Theme::accent(pal) : Theme::withOpacity(Theme::primary(pal), 0.18);
    if (!isEnabled()) {
        // withOpacity multiplies the existing alpha, so an off track at 0.18 drops to 0.09 when
        // disabled.
        trackColor = Theme::withOpacity(trackColor, 0.5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);

    const qreal knobSize = kTrackHeight - 2 * kKnobInset;
    // The knob is 18 - 2 × 2 = 14 wide; the track runs from 1 to 33, so the knob starts at 3 when
    // off and 17 when on.
    const qreal knobX = isChecked() ? track.right() - kKnobInset - knobSize : track.left() + kKnobInset;
    painter.setBrush(QColor(Qt::white));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(knobX, track.top() + kKnobInset, knobSize, knobSize));

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(pal), 0.6), 1.5));
        painter.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), kTrackHeight / 2.0 + 0.5,
                                kTrackHeight / 2.0 + 0.5);
    }
}

} // namespace quorbi
