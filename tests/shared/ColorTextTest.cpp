// Colour texts read into colours and colours written back as "#RRGGBB".
#include "shared/text/ColorText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

QString rgbText(const QColor& color)
{
    return QString::asprintf("%d %d %d %.3f", qRound(color.redF() * 255), qRound(color.greenF() * 255),
                             qRound(color.blueF() * 255), color.alphaF());
}

} // namespace

TEST(ColorText, ReadsHexTextsTheWayAHexScannerDoes)
{
    const struct {
        const char* text;
        const char* rgb; // red green blue (0-255), opacity
    } cases[] = {
        {"#FF8000", "255 128 0 1.000"},    {"#ff8000", "255 128 0 1.000"},
        {"#12GG00", "0 0 18 1.000"}, // the scanner stops at G: 0x12
        {"#GGGGGG", "0 0 0 1.000"}, // no digit at all: black
        {"#  00FF", "0 0 255 1.000"}, // leading blanks skipped
        {"#0x00FF", "0 0 255 1.000"}, // a 0x prefix is taken
        {"#0xZZZZ", "0 0 0 1.000"}, // "0" read, stopped at x
        {"#FFF", "255 255 255 1.000"}, // three digits: white
        {"#FFFFFFF", "255 255 255 1.000"}, {"FF8000", "255 255 255 1.000"}, // no "#": not a name either
        {" #000000", "255 255 255 1.000"}, {"", "255 255 255 1.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rgbText(colorFromString(QString::fromUtf8(c.text))), QString::fromUtf8(c.rgb));
    }
    // Six user-perceived characters, not six code units: "é" written with a combining accent is one,
    // and the scanner stops at its accent.
    EXPECT_EQ(rgbText(colorFromString(QStringLiteral("#12345e\u0301"))), QStringLiteral("18 52 94 1.000"));
    EXPECT_EQ(rgbText(colorFromString(QStringLiteral("#1234e\u0301"))), QStringLiteral("255 255 255 1.000"));
}

TEST(ColorText, ReadsNamesInAnyCaseButUntrimmed)
{
    EXPECT_EQ(colorFromString("RED"), colorFromString("red"));
    EXPECT_EQ(colorFromString("Gray"), colorFromString("grey"));
    EXPECT_EQ(colorFromString("GREY"), colorFromString("gray"));
    EXPECT_NE(colorFromString("red"), colorFromString("white"));
    EXPECT_EQ(colorFromString(" red"), QColor(Qt::white));
    EXPECT_EQ(colorFromString("magenta"), QColor(Qt::white));
    const char* const names[] = {"white",  "black",  "red",    "green", "blue",
                                 "yellow", "orange", "purple", "pink",  "gray"};
    QStringList seen;
    for (const char* name : names) {
        const QColor color = colorFromString(QString::fromLatin1(name));
        EXPECT_EQ(color.alphaF(), 1.0f) << name;
        seen << hexStringFromColor(color);
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 10); // every name a colour of its own
}

TEST(ColorText, WritesTruncatedUpperCaseHex)
{
    EXPECT_EQ(hexStringFromColor(QColor::fromRgbF(1, 0, 0)), QStringLiteral("#FF0000"));
    EXPECT_EQ(hexStringFromColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), QStringLiteral("#7F7F7F"));
    EXPECT_EQ(hexStringFromColor(QColor::fromRgbF(0, 0, 1, 0.2f)), QStringLiteral("#0000FF")); // opacity not written
    EXPECT_EQ(hexStringFromColor(QColor::fromHsvF(0, 1, 1)), QStringLiteral("#FF0000"));
    EXPECT_EQ(hexStringFromColor(QColor()), QStringLiteral("#FFFFFF"));
}

TEST(ColorText, EveryHexTextReadsBackToItsOwnDigits)
{
    for (int value = 0; value < 256; ++value) {
        const QString text = QString::asprintf("#%02X%02X%02X", value, 255 - value, (value * 7) % 256);
        ASSERT_EQ(hexStringFromColor(colorFromString(text)), text);
        ASSERT_EQ(hexStringFromColor(colorFromString(text.toLower())), text);
    }
}
