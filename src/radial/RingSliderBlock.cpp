/*
 * Builds one labelled slider row and keeps a double beside the slider's whole steps. The kind's
 * description fixes the texts, the range and the steps per unit. A value comes in by two ways:
 * setValue stores the number untouched and places the slider with its signals blocked, while a
 * move of the slider works the number out from the position and emits valueEdited. Both end in
 * showValue, so the text follows m_value and not the slider.
 */
#include "radial/RingSliderBlock.h"

#include "radial/RingEditorColors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quorbi {

namespace {

QFont fontOfSize(const QFont& base, int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Rounds instead of truncating, because a tenth has no exact binary form and a product could land
// just below its whole number. The ends of scale, 0.3 and 3 at 10 steps per unit, become 3 and 30.
int positionOf(double value, int stepsPerUnit)
{
    // Only the blocks' own range ends come through here: small whole multiples of a step.
    return static_cast<int>(std::lround(value * stepsPerUnit));
}

// printf's "%.<decimals>f" in the C locale, whatever the program's locale: the exact binary
// value rounded, so 0.25 reads 0.2 as it does in printf, where Qt's own formatting says 0.3.
QString fixedText(double value, int decimals)
{
    // Holds any finite double with the 0 or 1 decimals asked for here: at most a sign, 309 digits,
    // a point and one decimal.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString();
    // to_chars writes no terminating null, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The braces follow the field order of Description: label, help, minimum, maximum, steps per unit,
// text width. Spacing, 0 to 2 at 10 steps per unit, thus gets slider positions 0 to 20, and
// position 13 means 1.3.
RingSliderBlock::Description RingSliderBlock::describe(Kind kind)
{
    switch (kind) {
    case Kind::capacity:
        return {QStringLiteral("Max Apps"),
                QStringLiteral("Set the maximum number of app slots for this ring"),
                4,
                16,
                1,
                25};
    case Kind::angle:
        return {QStringLiteral("Ring Angle"), QStringLiteral("Rotate the ring along its center axis"), 0, 360, 1, 25};
    case Kind::spacing:
        return {QStringLiteral("Ring Spacing"),
                QStringLiteral("Adjust the distance of this ring from the previous ring"),
                0,
                2,
                10,
                35};
    case Kind::scale:
        return {
            QStringLiteral("Item Size"), QStringLiteral("Adjust the size of the items in this ring"), 0.3, 3, 10, 35};
    }
    return {};
}

RingSliderBlock::RingSliderBlock(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_description(describe(kind))
    , m_value(m_description.minimum)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_label = new QLabel(m_description.label, this);
    m_label->setFont(fontOfSize(font(), 12));
    row->addWidget(m_label, 0, Qt::AlignVCenter);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(positionOf(m_description.minimum, m_description.stepsPerUnit),
                       positionOf(m_description.maximum, m_description.stepsPerUnit));
    m_slider->setSingleStep(1);
    // Set before the connection below is made, so building the block emits no valueEdited.
    m_slider->setValue(sliderPosition(kind, m_value));
    row->addWidget(m_slider, 1, Qt::AlignVCenter);

    m_valueLabel = new QLabel(this);
    m_valueLabel->setFont(fontOfSize(font(), 12, QFont::Medium));
    // The given width, unless the font needs more for the widest value in range ("360°" in a wide
    // font): a cut-off value would misread, and a width that changed with the value would move the slider.
    const QFontMetricsF metrics(m_valueLabel->font());
    const qreal widest = metrics.horizontalAdvance(valueText(kind, m_description.maximum));
    m_valueLabel->setFixedWidth(std::max(m_description.valueWidth, static_cast<int>(std::ceil(widest))));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_valueLabel, 0, Qt::AlignVCenter);
    layout->addLayout(row);

    m_help = new QLabel(m_description.help, this);
    m_help->setFont(fontOfSize(font(), 11));
    m_help->setWordWrap(true);
    layout->addWidget(m_help);

    applyColours();

    showValue();
    // The number and the text are updated before the signal, so a receiver that reads value() or
    // shownText() finds the new state. The cast keeps the tenths: position 13 at 10 steps gives
    // 1.3, where integer division would give 1.
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_value = static_cast<double>(position) / m_description.stepsPerUnit;
        showValue();
        emit valueEdited(m_value);
    });
}

void RingSliderBlock::setValue(double value)
{
    m_value = value;
    {
        // Without the blocker the handler would replace the stored number with the slider's step
        // and report an edit: a scale of 1.27 would turn into 1.3. As it is, a scale of 5 stays 5
        // and reads "5.0x" while the slider rests at its end, 30.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(sliderPosition(m_kind, value));
    }
    showValue();
}

QString RingSliderBlock::valueText(Kind kind, double value)
{
    switch (kind) {
    case Kind::capacity:
        // 8.9 reads "8"; a number without a 64-bit integer form falls through to Qt's general
        // number format.
        if (const std::optional<qint64> whole = truncatedInteger(value))
            return QString::number(*whole);
        return QString::number(value);
    case Kind::angle:
        return fixedText(value, 0) + QChar(0x00b0);
    case Kind::spacing:
    case Kind::scale:
        return fixedText(value, 1) + QLatin1Char('x');
    }
    return QString();
}

int RingSliderBlock::sliderPosition(Kind kind, double value)
{
    const Description description = describe(kind);
    const int lowest = positionOf(description.minimum, description.stepsPerUnit);
    const int highest = positionOf(description.maximum, description.stepsPerUnit);
    // Tested first because NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value))
        return lowest;
    // Stays a double until it is clamped, since converting one beyond the range of int is
    // undefined. A spacing of 1.26 gives 12.6 and so 13; one of 2.6 gives 26 and is held at 20.
    const double position = std::round(value * description.stepsPerUnit);
    if (position <= lowest)
        return lowest;
    if (position >= highest)
        return highest;
    return static_cast<int>(position);
}

std::optional<qint64> RingSliderBlock::truncatedInteger(double value)
{
    // 2^63 is exactly representable; every double below it (and at or above -2^63) fits.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= limit || value < -limit)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(value));
}

QString RingSliderBlock::shownText() const
{
    return m_valueLabel->text();
}

void RingSliderBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The labels carry a text colour set from the earlier palette, so it has to be derived again.
    // Setting a label's palette sends no PaletteChange to its parent, so this does not recurse.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

void RingSliderBlock::applyColours()
{
    const QColor secondary = RingEditorColors::secondaryText(palette());
    for (QLabel* text : {m_label, m_valueLabel, m_help})
        setTextColour(text, secondary);
}

void RingSliderBlock::showValue()
{
    m_valueLabel->setText(valueText(m_kind, m_value));
}

} // namespace quorbi
