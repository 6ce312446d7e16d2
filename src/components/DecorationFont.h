#pragma once

#include <QFont>

class QPaintDevice;

namespace quorbi {

// The base font in semibold at a size given in logical pixels of the device it will be drawn on
// (a painted view's lengths are all logical pixels). Qt sizes fonts in points through the
// device's logical DPI, so the size is converted with that DPI; no device, or one reporting no
// DPI, counts as 96. A size that is not a finite positive number keeps the base font's size.
QFont semiboldFontOfSize(const QFont& base, qreal size, const QPaintDevice* device);

} // namespace quorbi
