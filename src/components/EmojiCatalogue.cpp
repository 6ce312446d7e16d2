/*
 * Reads the Unicode emoji test list into emoji records. Loading turns the file into bytes and
 * hands them to the parser, which walks the lines once, remembers the latest group header and adds
 * a record for each accepted line. Unsuitable lines are skipped, not reported, so bad input yields
 * fewer records or none.
 */
#include "components/EmojiCatalogue.h"

#include <QFile>
#include <QList>

namespace quorbi {

namespace {

// The list is about 600 kB; a file far larger is not the list.
constexpr qint64 maxListBytes = 16 * 1024 * 1024;

} // namespace

std::vector<EmojiCatalogue::Emoji> EmojiCatalogue::load(const QString& path)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is never pulled into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxListBytes)
        return {};
    return parse(file.readAll());
}

std::vector<EmojiCatalogue::Emoji> EmojiCatalogue::parse(const QByteArray& text)
{
    // Lines: "# group: Smileys & Emotion", and
    // "1F600 ; fully-qualified # 😀 E1.0 grinning face".
    std::vector<Emoji> emoji;
    QString group;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QStringLiteral("# group:"))) {
            // Skips the 8 characters of "# group:". A "# subgroup:" line does not match this
            // prefix and falls to the comment check below.
            group = line.mid(8).trimmed();
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        // Also covers a line without '#', where hash is -1.
        if (semicolon < 0 || hash < semicolon)
            continue;
        if (line.mid(semicolon + 1, hash - semicolon - 1).trimmed() != QStringLiteral("fully-qualified"))
            continue;
        if (group == QStringLiteral("Component"))
            continue;
        bool ok = true;
        QString emojiText;
        // An emoji may be a sequence: "1F44B 1F3FB" becomes one string of two code points.
        for (const QString& code : line.left(semicolon).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const uint scalar = code.toUInt(&ok, 16);
            if (!ok || scalar > 0x10FFFF)
                break;
            const char32_t value = scalar;
            emojiText += QString::fromUcs4(&value, 1);
        }
        if (!ok || emojiText.isEmpty())
            continue;
        // After "# <emoji> E<version> " comes the name.
        const QStringList comment = line.mid(hash + 1).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first two words are the emoji and its version; with nothing after them the emoji is
        // kept with an empty name.
        const QString name = comment.size() > 2 ? comment.mid(2).join(QLatin1Char(' ')) : QString();
        emoji.push_back({emojiText, name, group});
    }
    return emoji;
}

} // namespace quorbi
