/*
 * Adds a hover highlight and value-based selection to a combo box. Enter and leave events keep one
 * hover flag that painting reads, and user choices are translated from an index into the item's
 * data before being reported.
 */
#include "components/HoverPicker.h"

#include "components/ContinuousCorners.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace quorbi {

HoverPicker::HoverPicker(QWidget* parent)
    : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Qt also emits activated when the user picks the item that is already current, so listeners
    // may receive the same value twice.
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { emit currentDataChanged(itemData(index)); });
}

// A value that no item carries gives index -1, which clears the selection.
void HoverPicker::setCurrentData(const QVariant& value)
{
    // A choice from the model is shown, never reported back as a user choice (activated fires
    // only for user input).
    setCurrentIndex(findData(value));
}

void HoverPicker::enterEvent(QEnterEvent* event)
{
    QComboBox::enterEvent(event);
    // The flag guards against repeated enter events, so hoverChanged reports only real changes.
    if (!m_hovered) {
        m_hovered = true;
        update();
        emit hoverChanged(true);
    }
}

void HoverPicker::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    if (m_hovered) {
        m_hovered = false;
        update();
        emit hoverChanged(false);
    }
}

void HoverPicker::paintEvent(QPaintEvent* event)
{
    if (m_hovered) {
        // This block ends the painter before the base class opens its own on the same widget.
        // Painting first puts the highlight beneath the control; alpha 20 of 255 is about 8 %.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(rect()), 6), QColor(255, 255, 255, 20));
    }
    QComboBox::paintEvent(event);
}

} // namespace quorbi
