#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

namespace quorbi {

// An emoji as a web site's icon: the check of the emoji input and its drawing as a picture.
class EmojiIcon {
public:
    static constexpr int canvasSize = 128;
    static constexpr int pixelSize = 100;
    static constexpr int maxCharacters = 10;

    // Whether a scalar lies in one of the eight emoji ranges.
    static bool isEmojiScalar(char32_t scalar);
    // Nothing for an empty text or one with an emoji character and at most ten user-perceived
    // characters; otherwise the message.
    static std::optional<QString> validateEmoji(const QString& text);
    // The text drawn at pixel size 100, centred on a transparent 128 x 128 image in `color`, as
    // PNG; nothing when it cannot be drawn or encoded.
    static std::optional<QByteArray> renderEmojiIcon(const QString& text, const QColor& color);
};

} // namespace quorbi
