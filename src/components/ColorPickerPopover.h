#pragma once

#include "components/ColorEntry.h"

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace quorbi {

class ColorWell;
class DefaultColorButton;
class SwatchButton;

// The colour field's popover, 204 px wide: the optional Default entry, the preset grid, Black
// and White, and the Custom well with its colour dialog. It reads the colour from its owner's
// `currentColor` and reports choices through `picked`: `closes` is true for Default, a swatch,
// Black and White, false for each colour the dialog picks. It closes itself on Escape and on a
// mouse press outside itself and its colour dialog. A frameless tool window rather than a
// pop-up, so the colour dialog can open without taking the popover down.
class ColorPickerPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 204;

    ColorPickerPopover(bool showDefaultOption, QWidget* parent = nullptr);
    ~ColorPickerPopover() override;

    // Shows `color` in the selection marks and the well.
    void setCurrentColor(const QColor& color);
    QColor currentColor() const { return m_color; }

    // Places the popover below `field`, centred on it and kept on the field's screen.
    void placeBelow(const QWidget* field);

    // Whether `color` counts as Default: only with the Default entry offered, and only for a colour
    // with no colour of its own.
    static bool isDefaultColor(const QColor& color, bool showDefaultOption);
    // Whether two colours mark the same swatch: red, green and blue each within 0.01; opacity is
    // not compared. An invalid colour matches nothing.
    static bool colorsMatch(const QColor& a, const QColor& b);

    DefaultColorButton* defaultButton() const { return m_defaultButton; }
    const std::vector<SwatchButton*>& swatches() const { return m_swatches; }
    ColorWell* well() const { return m_well; }
    // The colour dialog once the well opened it, else null.
    QColorDialog* colorDialog() const { return m_dialog; }
    void openColorDialog();

signals:
    void picked(const QColor& color, bool closes);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshMarks();
    bool isInside(const QWidget* widget) const;

    bool m_showDefaultOption;
    QColor m_color;
    DefaultColorButton* m_defaultButton = nullptr;
    std::vector<SwatchButton*> m_swatches;
    ColorWell* m_well = nullptr;
    QPointer<QColorDialog> m_dialog;
    bool m_filtering = false;
};

} // namespace quorbi
