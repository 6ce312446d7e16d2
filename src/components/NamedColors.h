#pragma once

#include <QColor>
#include <QPalette>

namespace quorbi {

// The program's own named colours, one light and one dark value each, chosen by the palette's
// light/dark rule (isDarkAppearance) so a swatch named "Mint" looks right on both. The settings
// window's colour field offers them as presets. Pure.
class NamedColors {
public:
    enum class Name { red, orange, yellow, green, mint, teal, blue, indigo, purple, pink, brown, gray, black, white };

    static QColor color(Name name, bool dark);
    static QColor color(Name name, const QPalette& palette);
};

} // namespace quorbi
