/*
 * Checks a typed text against a table of code point ranges and a length limit, and draws a text as
 * PNG bytes. The two jobs share no state. Drawing repeats none of the checks, so a caller that
 * wants them must validate first.
 */
#include "settings/editors/EmojiIcon.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace quorbi {

namespace {

struct ScalarRange {
    char32_t first;
    char32_t last;
};

// Both ends belong to a range. The last but two also covers 0x1F1E0 to 0x1F1FF, which changes
// nothing since one hit is enough.
constexpr ScalarRange emojiRanges[] = {
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F1E0, 0x1F1FF}, {0x2600, 0x27BF},
    {0x1F900, 0x1F9FF}, {0x1F018, 0x1F270}, {0x238C, 0x2454},   {0x20D0, 0x20FF},
};

// A flag made of two regional indicators, four UTF-16 units long, counts as one.
int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

bool EmojiIcon::isEmojiScalar(char32_t scalar)
{
    for (const auto& range : emojiRanges) {
        if (scalar >= range.first && scalar <= range.last)
            return true;
    }
    return false;
}

std::optional<QString> EmojiIcon::validateEmoji(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::optional<QString> message;
    const auto scalars = text.toUcs4();
    // One emoji among other characters is enough, so "ab" followed by U+1F600 passes.
    if (std::none_of(scalars.cbegin(), scalars.cend(), isEmojiScalar))
        message = QStringLiteral("Please enter a valid emoji character");
    // Runs last, so its message replaces the other: eleven plain letters are reported as too long.
    if (graphemeCount(text) > maxCharacters)
        message = QStringLiteral("Emoji is too long");
    return message;
}

std::optional<QByteArray> EmojiIcon::renderEmojiIcon(const QString& text, const QColor& color)
{
    QImage image(canvasSize, canvasSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        QFont font;
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        painter.setPen(color);
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        // A text wider than the canvas gets a negative left edge, 200 giving (128 - 200) / 2 =
        // -36, so it overflows evenly on both sides.
        const QRectF box((canvasSize - size.width()) / 2, (canvasSize - size.height()) / 2, size.width(),
                         size.height());
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace quorbi
