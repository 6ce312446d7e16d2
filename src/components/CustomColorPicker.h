#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace quorbi {

class ColorPickerPopover;

// The compact colour field: closed, a button with a small rounded swatch of the colour, a short
// caption and a chevron; a click (or Space/Return) opens a popover below it with the optional
// "Default" entry, the named presets, Black and White, and a "Custom" colour well. Choosing an
// entry emits `colorPicked` at once; the caller writes its setting and calls `setColor`, which
// never emits. The popover closes on a choice, on Escape and on a click outside it (the colour
// dialog of the well counts as inside).
class CustomColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit CustomColorPicker(bool showDefaultOption, QWidget* parent = nullptr);
    ~CustomColorPicker() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool showDefaultOption() const { return m_showDefaultOption; }
    bool isPopoverShowing() const;
    void showPopover();
    void closePopover();
    // The open popover, or null.
    QWidget* popover() const;
    // "Default" while the colour counts as Default, else "Custom" (never a preset's name).
    QString caption() const;

signals:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

private:
    QColor m_color;
    bool m_showDefaultOption;
    QPointer<ColorPickerPopover> m_popover;
};

} // namespace quorbi
