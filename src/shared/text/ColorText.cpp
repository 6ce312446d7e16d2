/*
 * Translates between colour texts and QColor. A text with "#" is counted, scanned to a 24-bit
 * number and split into three bytes; one without is searched for in the name table. The way back
 * turns each component into a byte by truncation and writes two hexadecimal digits for it.
 */
#include "shared/text/ColorText.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <cstdint>

namespace quorbi {

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

// The standard named colours of the desktop's palette.
constexpr NamedColor namedColors[] = {
    {"white", 0xFFFFFF}, {"black", 0x000000},  {"red", 0xFF0000},    {"green", 0x008000},
    {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"purple", 0x800080},
    {"pink", 0xFFC0CB},  {"gray", 0x808080},   {"grey", 0x808080},
};

// Counts characters as a reader sees them, so a letter with a combining accent counts once though
// it takes two QChars; empty text gives 0.
qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Skips leading white space, takes an optional 0x or 0X, then every hexadecimal digit up to the
// first character that is none. Six characters hold at most 24 bits, so nothing overflows.
std::uint32_t scanHex(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // The prefix counts only with a hexadecimal digit after it: "0x12FF" reads as 0x12FF, while
    // "0xZZZZ" stops at the x and gives 0.
    const bool prefixed = i + 2 < text.size() && text.at(i) == u'0'
        && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X') && hexDigit(text.at(i + 2)) >= 0;
    if (prefixed)
        i += 2;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A component in [0, 1] times 255, truncated; anything out of range is clamped first.
int component(float value)
{
    // NaN and both infinities give 0, so this test must come before the next one, which would turn
    // positive infinity into 255.
    if (!std::isfinite(value) || value <= 0.0f)
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<int>(static_cast<double>(value) * 255.0);
}

} // namespace

QColor colorFromString(const QString& text)
{
    if (text.startsWith(u'#')) {
        const QString digits = text.mid(1);
        if (graphemeCount(digits) != 6)
            return QColor(Qt::white);
        const std::uint32_t value = scanHex(digits);
        // For "#FFA500" the shifts give 255, 165 and 0, each divided by 255 to fit the 0 to 1
        // range of fromRgbF.
        return QColor::fromRgbF(static_cast<float>(((value >> 16) & 0xFF) / 255.0),
                                static_cast<float>(((value >> 8) & 0xFF) / 255.0),
                                static_cast<float>((value & 0xFF) / 255.0), 1.0f);
    }
    const QString lower = text.toLower();
    for (const NamedColor& named : namedColors) {
        // fromRgb ignores the top byte and makes the colour opaque, so the table can leave alpha
        // out.
        if (lower == QLatin1StringView(named.name))
            return QColor::fromRgb(named.rgb);
    }
    return QColor(Qt::white);
}

QString hexStringFromColor(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("#FFFFFF");
    const QColor rgb = color.toRgb();
    return QString::asprintf("#%02X%02X%02X", component(rgb.redF()), component(rgb.greenF()), component(rgb.blueF()));
}

} // namespace quorbi
