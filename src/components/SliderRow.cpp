/*
 * Maps a range of doubles onto an integer slider and keeps a text label in step with the value.
 * Values arrive by two routes: setValue stores and shows the caller's number as given and moves
 * the knob silently, while a knob change runs the lambda connected in the constructor, which
 * rebuilds the stepped value, shows it and emits valueChanged. Both routes write m_value, so it
 * can lie between steps or outside the range until the knob moves.
 */
#include "components/SliderRow.h"

#include "components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorbi {

namespace {

// The number of whole steps from minimum to value, kept within [0, maxSteps]; 0 for anything
// that is not a finite number.
int stepIndex(double value, double minimum, double step, int maxSteps)
{
    if (!std::isfinite(value) || !std::isfinite(step) || step <= 0) {
        return 0;
    }
    // Rounding matters because (0.3 - 0.1) / 0.1 comes out just below 2 in binary, and a plain
    // cast would give step 1.
    const double k = std::round((value - minimum) / step);
    if (!std::isfinite(k) || k <= 0) {
        return 0;
    }
    // Compared while still a double, so the cast below only sees numbers that fit an int.
    if (k >= maxSteps) {
        return maxSteps;
    }
    return static_cast<int>(k);
}

// Whether `format` holds exactly one conversion for a double ("%.1f", "%5.2e") and otherwise
// only "%%", so handing it to printf with one double is well defined.
bool isDoubleFormat(const QString& format)
{
    // Flags, width, precision and letter are all optional, so every percent sign matches; "%d"
    // matches with an empty third group and is refused below.
    static const QRegularExpression conversion(QStringLiteral("%(%|[-+ #0]*[0-9]*(\\.[0-9]*)?([fFeEgG])?)"));
    int doubles = 0;
    for (auto it = conversion.globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1) == QStringLiteral("%")) {
            continue;
        }
        if (match.captured(3).isEmpty()) {
            return false;
        }
        ++doubles;
    }
    return doubles == 1;
}

} // namespace

SliderRow::SliderRow(double minimum, double maximum, double step, QString format, Layout layout, QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_step(step)
    , m_format(std::move(format))
    , m_value(minimum)
{
    // Stays 0 for an empty or invalid range, which leaves the slider a single position.
    int steps = 0;
    if (std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(step) && step > 0 && maximum > minimum) {
        // A small tolerance so 0.1..3.0 by 0.1 gives 29 steps and not 28.
        const double count = std::floor((maximum - minimum) / step + 1e-9);
        steps = count >= 100000 ? 100000 : static_cast<int>(count);
    }

    m_slider = new QSlider(Qt::Horizontal, this);
    // A range that is no multiple of the step ends below the maximum: 0 to 1 by 0.3 gives 3 steps
    // and a top value of 0.9.
    m_slider->setRange(0, steps);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setFocusPolicy(Qt::StrongFocus);

    m_valueLabel = new QLabel(this);
    m_valueLabel->setFont(Theme::font(this, 12, QFont::Medium, true));
    QPalette palette = m_valueLabel->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(this->palette()));
    m_valueLabel->setPalette(palette);

    if (layout == Layout::inlineLabel) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Theme::px(Theme::rowSpacing));
        m_slider->setMaximumWidth(Theme::px(200));
        m_slider->setMinimumWidth(Theme::px(120));
        m_valueLabel->setFixedWidth(Theme::px(45));
        m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(m_slider, 1);
        row->addWidget(m_valueLabel);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(Theme::px(6));
        auto* header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 0);
        m_caption = new QLabel(this);
        m_caption->setFont(Theme::font(this, 13));
        m_caption->setPalette(palette);
        m_valueLabel->setFont(Theme::font(this, 11, QFont::Medium, true));
        m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addWidget(m_caption);
        header->addStretch(1);
        header->addWidget(m_valueLabel);
        column->addLayout(header);
        column->addWidget(m_slider);
    }

    connect(m_slider, &QSlider::valueChanged, this, [this](int k) {
        // The tolerance in the step count can let the last step land a hair above the maximum, so
        // the result is capped.
        const double stepped = std::min(m_maximum, m_minimum + k * m_step);
        // Round away the binary noise of k × step so 0.1 + 2 × 0.1 reads as 0.3.
        const double value = std::round(stepped * 1e9) / 1e9;
        m_value = value;
        m_valueLabel->setText(formatValue(m_format, m_value));
        emit valueChanged(value);
    });
    // The slider already stands at 0 and would report no change, so this call is what fills the
    // label at the start.
    setValue(minimum);
}

void SliderRow::setCaption(const QString& caption)
{
    if (m_caption != nullptr) {
        m_caption->setText(caption);
        m_slider->setAccessibleName(caption);
    }
}

void SliderRow::setValue(double value)
{
    m_value = value;
    m_valueLabel->setText(formatValue(m_format, value));
    // Without the blocker the lambda would overwrite the value just stored: with steps of 0.1 from
    // 0, 0.34 would become 0.3 and be emitted as if the user had chosen it.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(stepIndex(value, m_minimum, m_step, m_slider->maximum()));
}

void SliderRow::setValuePoints(qreal points)
{
    m_valueLabel->setFont(Theme::font(this, points, QFont::Medium, true));
}

QString SliderRow::formatValue(const QString& format, double value)
{
    if (!std::isfinite(value)) {
        return QStringLiteral("\u2014");
    }
    // asprintf trusts its format to match the argument, so a format that fails the check falls
    // back to plain number text.
    if (!isDoubleFormat(format)) {
        return QString::number(value);
    }
    return QString::asprintf(format.toUtf8().constData(), value);
}

} // namespace quorbi
