/*
 * Fills a fixed one-pixel-high strip, looking its colour up at every paint so that no stale colour
 * outlives a palette change.
 */
#include "radial/RingEditorDivider.h"

#include "radial/RingEditorColors.h"

#include <QPainter>

namespace quorbi {

RingEditorDivider::RingEditorDivider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RingEditorDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), RingEditorColors::separator(palette()));
}

} // namespace quorbi
