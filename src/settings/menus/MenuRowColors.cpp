/*
 * Picks each colour from a fixed light and dark pair, judging the given palette anew on each call,
 * so no colour is kept across a theme change.
 */
#include "settings/menus/MenuRowColors.h"

#include "components/Appearance.h"

namespace quorbi {

QColor MenuRowColors::blue(const QPalette& palette)
{
    return isDarkAppearance(palette) ? QColor(0x0a, 0x84, 0xff) : QColor(0x00, 0x7a, 0xff);
}

QColor MenuRowColors::green(const QPalette& palette)
{
    return isDarkAppearance(palette) ? QColor(0x30, 0xd1, 0x58) : QColor(0x34, 0xc7, 0x59);
}

QColor MenuRowColors::red(const QPalette& palette)
{
    return isDarkAppearance(palette) ? QColor(0xff, 0x45, 0x3a) : QColor(0xff, 0x3b, 0x30);
}

} // namespace quorbi
