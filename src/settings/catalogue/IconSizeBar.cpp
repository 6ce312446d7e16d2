/*
 * Lets the user pick a tile scale with a slider and passes each step on as a signal. Data runs in
 * a loop through the owner: a knob move only emits scaleChanged, while the stored scale, the label
 * and the accessible description change when setScale is called. The slider works in whole
 * positions, which TileGridMetrics converts to scales and back.
 */
#include "settings/catalogue/IconSizeBar.h"

#include "components/Theme.h"
#include "settings/catalogue/TileGridMetrics.h"
#include "shared/symbols/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace quorbi {

IconSizeBar::IconSizeBar(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(Theme::px(12));
    row->setContentsMargins(Theme::px(16), Theme::px(8), Theme::px(16), Theme::px(8));

    auto* symbol = new QLabel(this);
    symbol->setFixedWidth(Theme::px(20));
    symbol->setAlignment(Qt::AlignCenter);
    const QImage glyph =
        Symbols::tinted(QStringLiteral("square.grid.3x3"), 14, Theme::secondary(palette()), devicePixelRatioF());
    // With no glyph the label stays empty but keeps its fixed width, so the row does not shift.
    if (!glyph.isNull())
        symbol->setPixmap(QPixmap::fromImage(glyph));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, TileGridMetrics::sliderPositions);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setMaximumWidth(Theme::px(200));
    m_slider->setAccessibleName(QStringLiteral("Icon size"));
    m_slider->setFocusPolicy(Qt::StrongFocus);

    m_label = new QLabel(this);
    m_label->setFixedWidth(Theme::px(40));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setFont(Theme::font(this, 11, QFont::Medium, true));
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_label->setPalette(labelPalette);

    row->addStretch(1);
    row->addWidget(symbol);
    row->addWidget(m_slider, 1);
    row->addWidget(m_label);
    row->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(4));
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::WindowText, Theme::withOpacity(Theme::secondary(palette()), 0.3));
    divider->setPalette(dividerPalette);
    column->addWidget(divider);
    column->addLayout(row);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        // Only the user moves the knob: setScale moves it under a signal blocker.
        emit scaleChanged(TileGridMetrics::scaleAtSliderPosition(position));
    });
    // Brings the knob, label and description into line with the default scale; until this call the
    // knob is at 0 and the label is empty.
    setScale(1.0);
}

void IconSizeBar::setScale(double scale)
{
    // The value is kept unclamped, so scale() returns exactly what was passed in.
    m_scale = scale;
    // Without the blocker, setValue would emit scaleChanged and the owner would get back the value
    // it had just set, rounded to a step.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(TileGridMetrics::sliderPosition(scale));
    m_label->setText(TileGridMetrics::percentText(scale));
    m_slider->setAccessibleDescription(m_label->text());
}

void IconSizeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardFill(palette()));
}

} // namespace quorbi
