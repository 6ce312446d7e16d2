#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace quorbi {

// The settings window's colours and sizes, taken from the widget's palette so light and dark
// themes both work: the primary and secondary text colours, the accent, the card fill (the
// "secondary level" of the window background) and the translucent fills built from them.
// Sizes in the settings look are given in points; `px` turns them into device-independent
// pixels for this screen (1 pt = 1 px on the usual 96 dpi desktop), rounding to the nearest
// whole pixel. Pure functions of their arguments. GUI thread.
class Theme {
public:
    static QColor primary(const QPalette& palette); // text
    static QColor secondary(const QPalette& palette); // help texts, headers, value labels
    static QColor accent(const QPalette& palette); // the palette's highlight
    static QColor cardFill(const QPalette& palette); // behind a section's card
    static QColor paneFill(const QPalette& palette); // the window background
    // `color` at `opacity` (0 to 1) of its own alpha.
    static QColor withOpacity(QColor color, qreal opacity);
    // The colour `fraction` of the way from `from` to `to`, channel by channel with alpha;
    // the fraction is held to 0..1, and one that is not a number gives `from`.
    static QColor mixed(const QColor& from, const QColor& to, qreal fraction);

    // A whole number of pixels for `points`; 0 for a value that is not finite or not positive.
    static int px(qreal points);
    // The widget font at `points` and `weight`; `monospacedDigits` asks for tabular figures.
    static QFont font(const QWidget* widget, qreal points, QFont::Weight weight = QFont::Normal,
                      bool monospacedDigits = false);

    // The settings look's fixed sizes, in points.
    static constexpr qreal sectionSpacing = 24;
    static constexpr qreal pageMargin = 12;
    static constexpr qreal cardInset = 14;
    static constexpr qreal cardRadius = 12;
    static constexpr qreal rowSpacing = 12;
    static constexpr qreal headerPoints = 13;
    static constexpr qreal labelPoints = 13;
    static constexpr qreal helpPoints = 11;
};

} // namespace quorbi
