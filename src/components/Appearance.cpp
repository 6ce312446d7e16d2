/*
 * Reads both answers from the palette passed in, so nothing is cached here.
 */
#include "components/Appearance.h"

namespace quorbi {

bool isDarkAppearance(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5f;
}

QColor accentColor(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

} // namespace quorbi
