#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorbi {

// The emoji a user can pick, read from the Unicode emoji test list that Debian's unicode-data
// installs: every fully-qualified emoji with its name and group, in the list's order. The
// skin-tone and hair components alone are left out. Any thread.
class EmojiCatalogue {
public:
    struct Emoji {
        QString text;
        QString name; // "grinning face"
        QString group; // "Smileys & Emotion"
    };

    static inline const QString defaultPath = QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt");

    // Empty when the file cannot be read.
    static std::vector<Emoji> load(const QString& path = defaultPath);
    static std::vector<Emoji> parse(const QByteArray& text);
};

} // namespace quorbi
