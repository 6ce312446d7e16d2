#pragma once

#include <QColor>

namespace quorbi {

// Whether a colour has no colour of its own: so nearly transparent that painting it shows
// nothing, and a view falls back to its own colour instead. Decided on Qt's 16-bit alpha
// (below 655 of 65535) rather than alphaF() < 0.01, because a colour made with opacity 0.01 is
// stored as 655 and reads back as 0.00999..., so a float comparison would call it clear. An
// invalid colour is painted as opaque black, so it counts as a colour of its own.
bool isClearColor(const QColor& color);

} // namespace quorbi
