#pragma once

#include <QString>

namespace quorbi {

// The two families of catalogue grids: applications, files and folders on one rule, saved
// terminal commands and web sites (the grids under an editor form) on the other.
enum class TileGridKind {
    catalogue, // 12 pt between tiles, 40 pt of the width kept for margins
    editor, // 16 pt between tiles, 24 pt kept
};

// The numbers every tile grid shares: its column count, its spacing and the icon scale as it is
// drawn and labelled. A stored scale comes from the settings record unchecked (an imported
// document can hold anything), so the column rule guards its divisor and the drawing and the label
// use the scale clamped to the slider's range; nothing here writes a scale back. Pure functions.
class TileGridMetrics {
public:
    static constexpr double minimumScale = 0.5;
    static constexpr double maximumScale = 2.0;
    static constexpr double scaleStep = 0.1;
    static constexpr int minimumColumns = 2;
    // No column is narrower than this, in points.
    static constexpr int minimumColumnWidth = 10;

    // max(truncate((width - reserve) / (scale x 80 + spacing)), 2), reserve and spacing of the
    // kind; `width` is that of the whole grid view in points. A divisor that is not a finite
    // positive number, or a quotient that is not finite, gives 2; a huge quotient is capped.
    static int gridColumns(double width, double scale, TileGridKind kind);
    // The points between columns and between rows: 12 or 16.
    static int spacing(TileGridKind kind);
    // The points of the width the column rule keeps for margins: 40 or 24.
    static int reservedWidth(TileGridKind kind);

    // The scale as tiles are drawn: clamped to 0.5 to 2.0, NaN as 1.0.
    static double displayScale(double scale);
    // The icon-size label: the displayed scale x 100 truncated, then "%" ("100%").
    static QString percentText(double scale);
    // The slider's integer position for a scale (0 for 0.5 ... 15 for 2.0), from the displayed
    // scale; and back: (5 + position) / 10 exactly as the decimal reads.
    static int sliderPosition(double scale);
    static double scaleAtSliderPosition(int position);
    static constexpr int sliderPositions = 15;
};

} // namespace quorbi
