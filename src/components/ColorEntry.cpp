/*
 * Builds the swatch lists of the colour picker, mixing constant colours with named ones looked up
 * for the given palette. Nothing is cached: each call makes new entries with new random ids, so
 * two calls agree in names and order but never in ids.
 */
#include "components/ColorEntry.h"

#include "components/NamedColors.h"

namespace quorbi {

namespace {

// Components run from 0 to 1, so Salmon's 1.0, 0.6, 0.6 is 255, 153, 153 in bytes. The palette
// plays no part.
ColorEntry fixed(const char* name, float red, float green, float blue)
{
    return {QUuid::createUuid(), QColor::fromRgbF(red, green, blue), QString::fromLatin1(name)};
}

// The colour is looked up once, here; an entry does not follow a later palette change.
ColorEntry named(const char* name, NamedColors::Name which, const QPalette& palette)
{
    return {QUuid::createUuid(), NamedColors::color(which, palette), QString::fromLatin1(name)};
}

} // namespace

std::vector<std::vector<ColorEntry>> ColorEntry::presetRows(const QPalette& palette)
{
    using N = NamedColors::Name;
    // The order is the display order: the popover adds rows from top to bottom and swatches along
    // each row.
    return {
        {fixed("Salmon", 1.0f, 0.6f, 0.6f), fixed("Peach", 1.0f, 0.8f, 0.6f), fixed("Butter", 1.0f, 0.97f, 0.6f),
         named("Mint", N::mint, palette), fixed("Sky", 0.53f, 0.81f, 0.98f), fixed("Lavender", 0.7f, 0.6f, 0.9f),
         fixed("Blush", 1.0f, 0.75f, 0.85f)},
        {named("Red", N::red, palette), named("Orange", N::orange, palette), named("Yellow", N::yellow, palette),
         named("Green", N::green, palette), named("Blue", N::blue, palette), named("Purple", N::purple, palette),
         named("Pink", N::pink, palette)},
        {fixed("Crimson", 0.85f, 0.1f, 0.1f), fixed("Amber", 1.0f, 0.5f, 0.0f), fixed("Lime", 0.6f, 0.85f, 0.1f),
         fixed("Emerald", 0.18f, 0.55f, 0.34f), named("Indigo", N::indigo, palette),
         fixed("Violet", 0.56f, 0.0f, 0.73f), fixed("Rose", 0.93f, 0.31f, 0.57f)},
        {fixed("Dark Red", 0.5f, 0.07f, 0.07f), named("Brown", N::brown, palette), fixed("Tan", 0.6f, 0.4f, 0.2f),
         named("Teal", N::teal, palette), fixed("Navy", 0.05f, 0.15f, 0.4f), fixed("Charcoal", 0.22f, 0.27f, 0.32f),
         named("Gray", N::gray, palette)},
    };
}

std::vector<ColorEntry> ColorEntry::blackAndWhite(const QPalette& palette)
{
    return {named("Black", NamedColors::Name::black, palette), named("White", NamedColors::Name::white, palette)};
}

} // namespace quorbi
