#pragma once

#include <QIcon>
#include <QImage>

#include <array>

namespace quorbi {

// The tray icon's pictures. They are MenuBarIcon.svg drawn once at each size trays ask for and
// stored as PNG: drawing the SVG six times on every start cost more than reading six small PNGs
// with the reader the ring's icons use already.
class TrayIconArt {
public:
    static constexpr std::array<int, 6> sides{16, 22, 24, 32, 48, 64};

    // The picture `side` pixels square, premultiplied; null for a side not in `sides`.
    static QImage image(int side);
    // Every side as one icon.
    static QIcon icon();
};

} // namespace quorbi
