#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QUuid>

#include <vector>

namespace quorbi {

// One swatch of the colour field: its colour and the name shown as tooltip and accessible name.
struct ColorEntry {
    QUuid id;
    QColor color;
    QString name;

    // The 28 presets in four rows of seven, named colours taken for the palette's appearance.
    static std::vector<std::vector<ColorEntry>> presetRows(const QPalette& palette);
    // Black and White, which always stand in a row of their own.
    static std::vector<ColorEntry> blackAndWhite(const QPalette& palette);
};

} // namespace quorbi
