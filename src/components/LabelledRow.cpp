/*
 * Builds the whole row once, in the constructor: a vertical column that holds the
 * label-and-control line and, when there is help text, a wrapped label under it. Nothing here
 * updates the row later; callers change it through the child widgets the accessors return.
 */
#include "components/LabelledRow.h"

#include "components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorbi {

LabelledRow::LabelledRow(const QString& label, QWidget* control, const QString& help, qreal labelWidthPoints,
                         QWidget* parent)
    : QWidget(parent)
    , m_control(control)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(8));

    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(Theme::px(Theme::rowSpacing));
    m_label = new QLabel(label, this);
    m_label->setFont(Theme::font(this, Theme::labelPoints));
    if (labelWidthPoints > 0) {
        m_label->setFixedWidth(Theme::px(labelWidthPoints));
    }
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_row->addWidget(m_label, 0, Qt::AlignVCenter);
    m_row->addStretch(1);
    if (m_control != nullptr) {
        m_row->addWidget(m_control, 0, Qt::AlignVCenter);
        m_label->setBuddy(m_control);
        // The caller's own name and description win; the label and help texts only fill the gaps.
        if (m_control->accessibleName().isEmpty()) {
            m_control->setAccessibleName(label);
        }
        if (!help.isEmpty() && m_control->accessibleDescription().isEmpty()) {
            m_control->setAccessibleDescription(help);
        }
    }
    // Joining the column gives the label and control line its parent widget, so the control
    // becomes this widget's child.
    column->addLayout(m_row);

    if (!help.isEmpty()) {
        m_help = new QLabel(help, this);
        m_help->setWordWrap(true);
        m_help->setFont(Theme::font(this, Theme::helpPoints));
        QPalette palette = m_help->palette();
        // The local variable hides the method of the same name, hence the explicit this.
        palette.setColor(QPalette::WindowText, Theme::secondary(this->palette()));
        m_help->setPalette(palette);
        column->addWidget(m_help);
    }
}

} // namespace quorbi
