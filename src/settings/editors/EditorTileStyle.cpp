/*
 * Fills one tile style in which just the placeholder symbol and the selected look depend on the
 * caller.
 */
#include "settings/editors/EditorTileStyle.h"

namespace quorbi {

TileDelegate::Style EditorTileStyle::make(const QString& placeholderSymbol, bool hasSelectedLook)
{
    TileDelegate::Style style;
    style.containerWidth = 80;
    // The width stays the same at each scale: less 8 on both sides, 80 leaves 64 for the contents.
    style.containerScales = false;
    style.iconSide = 40;
    style.marginX = 8;
    style.marginY = 8;
    style.spacing = 8;
    style.namePoints = 11;
    style.nameScales = false;
    style.nameFrameHeight = 28;
    style.iconCornerRadius = 10;
    style.placeholder = TileDelegate::Placeholder::symbolOnly;
    style.placeholderSymbol = placeholderSymbol;
    style.placeholderSymbolPoints = 28;
    style.placeholderSymbolScales = true;
    style.backgroundRadius = 8;
    style.hasDeleteButton = true;
    style.hasSelectedLook = hasSelectedLook;
    return style;
}

} // namespace quorbi
