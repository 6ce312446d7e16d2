#pragma once

#include <QAbstractButton>

namespace quorbi {

// An on/off switch of the small control size: a checkable button painted as a rounded track
// with a sliding knob (accent track when on). Space and a click toggle it; `toggled` reports
// each change made by the user or by setChecked. Its visible label is hidden, so callers give it
// an accessible name (the row's label) with setAccessibleName.
class SwitchToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchToggle(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorbi
