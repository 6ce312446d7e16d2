/*
 * Stacks rows and divider lines in one vertical layout and paints the card's background behind
 * them. The constructor must create that layout first, since adding and respacing go straight to
 * it without a check.
 */
#include "components/SettingsCard.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace quorbi {

SettingsCard::SettingsCard(QWidget* parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    const int inset = Theme::px(Theme::cardInset);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(Theme::px(Theme::rowSpacing));
}

void SettingsCard::addRow(QWidget* row)
{
    m_column->addWidget(row);
}

QWidget* SettingsCard::addDivider()
{
    QWidget* divider = makeDivider(this);
    m_column->addWidget(divider);
    return divider;
}

void SettingsCard::setRowSpacing(qreal points)
{
    m_column->setSpacing(Theme::px(points));
}

QWidget* SettingsCard::makeDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setObjectName(QStringLiteral("settingsDivider"));
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    divider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A frame without a shape draws nothing, so the visible line is this widget's own background,
    // one pixel high, filled with the Window colour set below.
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, Theme::withOpacity(Theme::primary(palette), 0.12));
    divider->setPalette(palette);
    return divider;
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fill colour and size are read on each paint, so the background follows palette changes and
    // resizing without stored state.
    painter.fillPath(continuousRoundedRect(QRectF(rect()), Theme::cardRadius), Theme::cardFill(palette()));
}

} // namespace quorbi
