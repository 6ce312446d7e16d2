#pragma once

#include <QColor>
#include <QPalette>

namespace quorbi {

// The named colours the settings views draw with (green, orange, blue, purple, gray), each with
// a light and a dark value chosen by the program's one light/dark rule, and the text-background
// colour (the palette's base). Pure functions of the palette. GUI thread.
class StandardColors {
public:
    static QColor green(const QPalette& palette);
    static QColor orange(const QPalette& palette);
    static QColor blue(const QPalette& palette);
    static QColor purple(const QPalette& palette);
    static QColor gray(const QPalette& palette);
    static QColor textBackground(const QPalette& palette);
};

} // namespace quorbi
