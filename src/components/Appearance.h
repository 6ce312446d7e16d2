#pragma once

#include <QColor>
#include <QPalette>

namespace quorbi {

// The program's one light/dark rule. Qt 6.4 offers no colour-scheme hint, so the palette's window
// colour decides: dark when its lightness lies below the midpoint. Every view that picks a light
// or dark look asks here, so they all agree.
bool isDarkAppearance(const QPalette& palette);

// The accent colour: the palette's highlight.
QColor accentColor(const QPalette& palette);

} // namespace quorbi
