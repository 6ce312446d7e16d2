/*
 * Looks a colour up in a fixed table of light and dark pairs. Both color() overloads end in
 * pairFor(); the palette one first reduces the palette to light or dark. Nothing is cached, so a
 * caller has to ask again after the palette changes.
 */
#include "components/NamedColors.h"

#include "components/Appearance.h"

namespace quorbi {

namespace {

// Both values are opaque, as qRgb() sets the alpha to 255.
struct Pair {
    QRgb light;
    QRgb dark;
};

// Dark values are a little brighter, so they hold their weight against a dark background.
Pair pairFor(NamedColors::Name name)
{
    using Name = NamedColors::Name;
    // Without a default case, a compiler that checks switches can warn when a new name has no
    // pair.
    switch (name) {
    case Name::red:
        return {qRgb(0xf0, 0x3a, 0x30), qRgb(0xff, 0x47, 0x3d)};
    case Name::orange:
        return {qRgb(0xfa, 0x92, 0x0a), qRgb(0xff, 0x9c, 0x14)};
    case Name::yellow:
        return {qRgb(0xfc, 0xcb, 0x0a), qRgb(0xff, 0xd3, 0x14)};
    case Name::green:
        return {qRgb(0x36, 0xc3, 0x5a), qRgb(0x34, 0xd0, 0x5e)};
    case Name::mint:
        return {qRgb(0x00, 0xc4, 0xbc), qRgb(0x62, 0xe0, 0xdc)};
    case Name::teal:
        return {qRgb(0x32, 0xae, 0xc6), qRgb(0x44, 0xbe, 0xda)};
    case Name::blue:
        return {qRgb(0x0a, 0x78, 0xf6), qRgb(0x10, 0x86, 0xff)};
    case Name::indigo:
        return {qRgb(0x58, 0x54, 0xd4), qRgb(0x60, 0x5e, 0xe0)};
    case Name::purple:
        return {qRgb(0xae, 0x50, 0xdc), qRgb(0xbc, 0x5c, 0xf0)};
    case Name::pink:
        return {qRgb(0xfc, 0x2e, 0x56), qRgb(0xff, 0x3a, 0x60)};
    case Name::brown:
        return {qRgb(0xa0, 0x82, 0x5e), qRgb(0xaa, 0x8e, 0x6a)};
    // Gray, black and white are the same in both appearances.
    case Name::gray:
        return {qRgb(0x8c, 0x8c, 0x92), qRgb(0x8c, 0x8c, 0x92)};
    case Name::black:
        return {qRgb(0, 0, 0), qRgb(0, 0, 0)};
    case Name::white:
        return {qRgb(0xff, 0xff, 0xff), qRgb(0xff, 0xff, 0xff)};
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer; it gives
    // black.
    return {qRgb(0, 0, 0), qRgb(0, 0, 0)};
}

} // namespace

QColor NamedColors::color(Name name, bool dark)
{
    const Pair pair = pairFor(name);
    return QColor::fromRgb(dark ? pair.dark : pair.light);
}

QColor NamedColors::color(Name name, const QPalette& palette)
{
    return color(name, isDarkAppearance(palette));
}

} // namespace quorbi
