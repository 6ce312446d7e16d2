#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace quorbi {

// A slider over a closed range in fixed steps, with a value label that shows the bound setting
// (never the slider): the slider's integer position k stands for minimum + k × step. The owner
// binds it: `setValue` shows a value from the model without emitting anything (a value outside
// the range is shown in the label unchanged and the knob rests at the nearest end; nothing is
// written back), and `valueChanged` fires only when the user moves the slider, with the stepped
// value. Arrow keys move one step. `format` is a printf-style format for one double ("%.1fx").
class SliderRow : public QWidget {
    Q_OBJECT
public:
    enum class Layout {
        inlineLabel, // slider at most 200 pt wide, then the value label 45 pt wide, right-aligned
        header, // a header row ("Size", flexible space, value), the slider full width below it
    };

    SliderRow(double minimum, double maximum, double step, QString format, Layout layout = Layout::inlineLabel,
              QWidget* parent = nullptr);

    // The header row's caption in the `header` layout ("Size").
    void setCaption(const QString& caption);
    void setValue(double value);
    double value() const { return m_value; }
    // The label's text size in points (12 unless set).
    void setValuePoints(qreal points);

    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_valueLabel; }

    // The label's text for `value` under `format`; a value that is not finite reads as "—".
    static QString formatValue(const QString& format, double value);

signals:
    void valueChanged(double value);

private:
    double m_minimum;
    double m_maximum;
    double m_step;
    QString m_format;
    double m_value = 0;
    QSlider* m_slider = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLabel* m_caption = nullptr;
};

} // namespace quorbi
