#pragma once

#include "settings/catalogue/TileDelegate.h"

namespace quorbi {

// The look of the command and website tiles: an icon square of scale × 40 pt (pictures clipped
// to radius 10, else the kind's symbol at scale × 28 pt), the name at 11 pt on at most two lines
// in a 28 pt frame, a column 80 pt wide whatever the scale with 8 pt all round, and the delete
// button while hovered. Website tiles also have the selected look.
class EditorTileStyle {
public:
    static TileDelegate::Style make(const QString& placeholderSymbol, bool hasSelectedLook);
};

} // namespace quorbi
