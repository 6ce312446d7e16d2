#pragma once

#include <QColor>
#include <QString>

namespace quorbi {

// Colours are stored as text: "#" and six hexadecimal digits, or one of the names white,
// black, red, green, blue, yellow, orange, purple, pink, gray and grey in any letter case.
// Neither conversion fails or logs.

// The colour of a colour text, opaque. After "#", exactly six characters must follow; they are
// read the way a hexadecimal scanner reads them (leading white space skipped, an optional "0x",
// then digits up to the first non-digit), so "#12GG00" is 0x12 and "#GGGGGG" is black. A name
// is compared with the whole text lower-cased, nothing trimmed. Anything else is white.
QColor colorFromString(const QString& text);

// "#" and six upper-case hexadecimal digits of the colour's red, green and blue, each component
// times 255 truncated toward zero (0.5 gives 7F); opacity is not written. "#FFFFFF" for a colour
// with no RGB form.
QString hexStringFromColor(const QColor& color);

} // namespace quorbi
