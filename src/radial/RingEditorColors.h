#pragma once

#include <QColor>
#include <QPalette>

namespace quorbi {

// The named colours the ring editor draws with, each in its light or dark variant as the palette
// decides (components/Appearance.h).
class RingEditorColors {
public:
    static QColor red(const QPalette& palette);
    static QColor gray(const QPalette& palette);
    // Secondary text: the text colour at reduced opacity.
    static QColor secondaryText(const QPalette& palette);
    static QColor separator(const QPalette& palette);
    static QColor accent(const QPalette& palette);
    // `color` at `opacity` times its own alpha.
    static QColor withOpacity(QColor color, qreal opacity);
};

} // namespace quorbi
