#pragma once

#include <QColor>
#include <QPalette>

namespace quorbi {

// The named colours of the Menus and Rings pages (the active mark, the banner, the tinted row
// buttons), each in its light or dark variant as the palette decides.
class MenuRowColors {
public:
    static QColor blue(const QPalette& palette);
    static QColor green(const QPalette& palette);
    static QColor red(const QPalette& palette);
};

} // namespace quorbi
