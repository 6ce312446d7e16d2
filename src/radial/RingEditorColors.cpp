/*
 * Works each colour out from the palette passed in and stores nothing, so asking again after a
 * light/dark switch gives the new variant.
 */
#include "radial/RingEditorColors.h"

#include "components/Appearance.h"

namespace quorbi {

QColor RingEditorColors::red(const QPalette& palette)
{
    return isDarkAppearance(palette) ? QColor(0xff, 0x45, 0x3a) : QColor(0xff, 0x3b, 0x30);
}

QColor RingEditorColors::gray(const QPalette& palette)
{
    return isDarkAppearance(palette) ? QColor(0x98, 0x98, 0x9d) : QColor(0x8e, 0x8e, 0x93);
}

QColor RingEditorColors::secondaryText(const QPalette& palette)
{
    return withOpacity(palette.color(QPalette::WindowText), isDarkAppearance(palette) ? 0.55 : 0.5);
}

QColor RingEditorColors::separator(const QPalette& palette)
{
    return withOpacity(palette.color(QPalette::WindowText), isDarkAppearance(palette) ? 0.15 : 0.1);
}

QColor RingEditorColors::accent(const QPalette& palette)
{
    return accentColor(palette);
}

QColor RingEditorColors::withOpacity(QColor color, qreal opacity)
{
    // Scales the alpha already there instead of replacing it: text at alpha 0.8 with opacity 0.5
    // ends at 0.4.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace quorbi
