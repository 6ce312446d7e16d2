// The pure helpers of the two item editors: the web address rules, the emoji check and drawing,
// the picture import, the picker order, the emoji list and picker.
#include "components/EmojiCatalogue.h"
#include "components/EmojiPicker.h"
#include "settings/editors/CommandEditorModel.h"
#include "settings/editors/EmojiIcon.h"
#include "settings/editors/IconImageImport.h"
#include "settings/editors/WebsiteAddress.h"

#include "QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Builds a string code point by code point. Above U+FFFF each value takes two UTF-16 units, so
// {0x1F600} gives a QString of size 2 and {0x1F1E9, 0x1F1EA} one of size 4.
QString scalars(std::initializer_list<char32_t> values)
{
    QString text;
    for (const char32_t value : values)
        text += QString::fromUcs4(&value, 1);
    return text;
}

TEST(WebsiteAddressTest, CompletionTrimsBlanksAndTabsOnlyAndAddsTheSchemeWhenMissing)
{
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {"example.com", "https://example.com"},
        {"  example.com\t", "https://example.com"},
        {QString::fromUtf8("\u00a0example.com\u2003"), "https://example.com"},
        {"http://example.com", "http://example.com"},
        {"https://example.com/a b", "https://example.com/a b"},
        {"HTTPS://example.com", "https://HTTPS://example.com"},
        {"example.com\n", "https://example.com\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebsiteAddress::completed(c.typed), c.stored) << c.typed.toStdString();
}

TEST(WebsiteAddressTest, NamesComeFromTheHostAsTypedWithoutWww)
{
    // User, port and path are cut off while the host keeps its capitals. Taking the name from
    // QUrl::host() would fail the GitHub.com row, because QUrl lower-cases hosts. Without a usable
    // host the address comes back whole, so the name is not empty.
    const struct {
        QString address;
        QString name;
    } cases[] = {
        {"https://www.example.com/path?q=1", "example.com"},
        {"https://GitHub.com:8080/x", "GitHub.com"},
        {"https://www.Example.ORG", "Example.ORG"},
        {"https://WWW.example.com", "WWW.example.com"}, // only the lower-case prefix is dropped
        {"http://user@docs.example.com/", "docs.example.com"},
        {"https://127.0.0.1:8080", "127.0.0.1"},
        {"https://", "https://"}, // no host: the whole address
        {"https://exa mple.com", "https://exa mple.com"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebsiteAddress::nameFromAddress(c.address), c.name) << c.address.toStdString();
}

TEST(WebsiteAddressTest, ControlCharactersAreRefusedWhereverTheyStand)
{
    // No value means the address is accepted. In localhost:3000 the part before the colon has the
    // form of a scheme, yet it must pass as host and port.
    EXPECT_EQ(WebsiteAddress::check(QStringLiteral("example.com")), std::nullopt);
    EXPECT_EQ(WebsiteAddress::check(QStringLiteral("localhost:3000")), std::nullopt);
    EXPECT_EQ(WebsiteAddress::check(QStringLiteral("192.168.1.1:80")), std::nullopt);
    EXPECT_EQ(WebsiteAddress::check(QStringLiteral("\texample.com\t")), std::nullopt); // cut when saved
    // Trimming does not help these: the line breaks are not among the blanks it cuts, and the tab
    // stands between letters. The last two are Unicode's line separator U+2028 and the control
    // character U+0085.
    for (const QString& typed : {QStringLiteral("example.com\n"), QStringLiteral("example.com\r"),
                                 QStringLiteral("exam\tple.com"), QStringLiteral("example.com/\x7f"),
                                 QString::fromUtf8("example.com\u2028"), QString::fromUtf8("example.com\u0085")}) {
        EXPECT_NE(WebsiteAddress::check(typed), std::nullopt) << typed.toStdString();
    }
    EXPECT_NE(WebsiteAddress::check(QStringLiteral("HTTPS://example.com")), std::nullopt);
    EXPECT_NE(WebsiteAddress::check(QStringLiteral("   ")), std::nullopt);
}

TEST(EmojiIconTest, TheCheckWantsOneEmojiCharacterAndAtMostTenCharacters)
{
    const QString invalid = QStringLiteral("Please enter a valid emoji character");
    const QString tooLong = QStringLiteral("Emoji is too long");
    // Ten visible characters but 20 UTF-16 units, so a limit of ten measured by QString::size()
    // would refuse them. The family row below relies on the same difference: left(18) keeps nine
    // faces, and the joined family of five code points counts as the tenth character.
    QString tenFaces;
    for (int i = 0; i < 10; ++i)
        tenFaces += scalars({0x1F600});
    // An empty text gives no message here; the website form refuses it through its save rule
    // instead. One emoji anywhere is enough, as the letter with an emoji shows. Eleven letters
    // break both rules and must get the length message, so that one takes precedence.
    const struct {
        const char* name;
        QString text;
        std::optional<QString> message;
    } cases[] = {
        {"empty", QString(), std::nullopt},
        {"star outside the ranges", scalars({0x2B50}), invalid},
        {"a digit", QStringLiteral("7"), invalid},
        {"copyright sign", scalars({0x00A9}), invalid},
        {"watch outside the ranges", scalars({0x231A}), invalid},
        {"heart", scalars({0x2764}), std::nullopt},
        {"grinning face", scalars({0x1F600}), std::nullopt},
        {"flag of two regional indicators", scalars({0x1F1E9, 0x1F1EA}), std::nullopt},
        {"alarm clock", scalars({0x23F0}), std::nullopt},
        {"a letter then an emoji", QStringLiteral("a") + scalars({0x1F600}), std::nullopt},
        {"ten emoji", tenFaces, std::nullopt},
        {"eleven emoji", tenFaces + scalars({0x1F600}), tooLong},
        {"eleven letters", QStringLiteral("abcdefghijk"), tooLong},
        {"a family joined by ZWJ counts once", scalars({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467}) + tenFaces.left(18),
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmojiIcon::validateEmoji(c.text), c.message) << c.name;
}

TEST(EmojiIconTest, AnEmojiIsDrawnCentredOnATransparentSquare)
{
    const auto png = EmojiIcon::renderEmojiIcon(scalars({0x1F600}), Qt::black);
    ASSERT_TRUE(png);
    const QImage image = QImage::fromData(*png, "PNG");
    ASSERT_EQ(image.size(), QSize(128, 128));
    // Two opposite corners stay fully transparent, so the square has no background and the glyph
    // does not reach them.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(127, 127)), 0);
    // Counts fully opaque pixels, each comparison adding 0 or 1. More than 500 of the 16384, about
    // 3 percent, tells a drawn glyph from an empty square without tying the test to one font's
    // shapes.
    int opaque = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 500);
}

// googletest builds a new fixture for each test, so each one has its own directory, which
// QTemporaryDir removes with the files in it.
class IconImageImportTest : public ::testing::Test {
protected:
    // The file is closed by its destructor on return, so the bytes are on disk before the importer
    // opens the path. EXPECT is used because ASSERT cannot return from a function that has a
    // result.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Writes a picture twice as wide as high, red on the left half and blue on the right, so that
    // a change of shape shows in the colours near the corners. The format is passed explicitly, so
    // it does not hang on the suffix of the name.
    QString writeImage(const QString& name, const char* format)
    {
        QImage image(64, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 64; ++x)
                image.setPixel(x, y, qRgb(0, 0, 255));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << format;
        return path;
    }

    // The same picture as HEIC, made once with libheif's encoder; Qt has no writer for it.
    static QByteArray heicFixture()
    {
        QFile fixture(QStringLiteral(QUORBI_FIXTURES_DIR "/images/wide.heic"));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        return fixture.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(IconImageImportTest, PicturesAreStretchedOntoTheSquareAndStoredAsPNG)
{
    for (const auto& [name, format] :
         {std::pair{"wide.png", "PNG"}, {"wide.jpg", "JPEG"}, {"wide.tiff", "TIFF"}, {"wide.heic", "HEIC"}}) {
        SCOPED_TRACE(name);
        const QString fileName = QString::fromLatin1(name);
        const auto outcome = IconImageImport::importImage(QByteArray(format) == "HEIC" ? write(fileName, heicFixture())
                                                                                       : writeImage(fileName, format));
        // Must be an ASSERT, since the lines below dereference the result.
        ASSERT_TRUE(outcome.png);
        EXPECT_FALSE(outcome.error);
        // The PNG signature shows that a JPEG, TIFF or HEIC was encoded anew and not passed
        // through as it came.
        EXPECT_TRUE(outcome.png->startsWith("\x89PNG"));
        const QImage stored = QImage::fromData(*outcome.png, "PNG");
        ASSERT_EQ(stored.size(), QSize(128, 128));
        // Stretched, not cropped or padded: the left half red, the right half blue, corner to corner.
        EXPECT_GT(qRed(stored.pixel(2, 2)), 200);
        // On the 128 wide icon, column 125 falls at column 62 of the 64 wide source, well inside
        // the blue half. The bound is 200 and not 255 because JPEG and HEIC change colours
        // slightly.
        EXPECT_GT(qBlue(stored.pixel(125, 125)), 200);
        // Scaled with its proportions kept, the picture would fill only 128 by 64 and leave this
        // bottom corner empty.
        EXPECT_EQ(qAlpha(stored.pixel(0, 127)), 255);
    }
}

TEST_F(IconImageImportTest, WhatIsNoPictureIsRefusedWithTheLoadMessage)
{
    QByteArray png;
    {
        QImage image(64, 32, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QFile file(writeImage(QStringLiteral("whole.png"), "PNG"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }
    // resize() extends the file to one byte more than maxFileBytes without the test having to
    // build that much data.
    QFile huge(dir.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(IconImageImport::maxFileBytes + 1));
    huge.close();
    const QByteArray heic = heicFixture();
    // The suffix decides nothing: text.png holds plain text. Cut-off pictures, a missing file, an
    // oversized one and a directory all have to end in the same message, without a partly decoded
    // image.
    for (const QString& path : {write(QStringLiteral("text.png"), "this is no picture"),
                                write(QStringLiteral("truncated.png"), png.left(png.size() / 3)),
                                write(QStringLiteral("truncated.heic"), heic.left(heic.size() / 2)),
                                dir.filePath(QStringLiteral("missing.png")), huge.fileName(), dir.path()}) {
        const auto outcome = IconImageImport::importImage(path);
        EXPECT_FALSE(outcome.png) << path.toStdString();
        EXPECT_EQ(outcome.error, IconImageImport::loadFailed) << path.toStdString();
    }
}

TEST(PickerOrderTest, InstalledAppsFollowTheDefaultInCodePointOrder)
{
    const KnownApps terminals{{"Terminal", "com.apple.Terminal"}, {"iTerm2", "com.googlecode.iterm2"},
                              {"Warp", "dev.warp.Warp-Stable"},   {"Ghostty", "com.mitchellh.ghostty"},
                              {"kitty", "net.kovidgoyal.kitty"},  {"Alacritty", "org.alacritty"},
                              {"Hyper", "co.zeit.hyper"}};
    QStringList labels;
    for (const auto& entry : CommandEditorModel::terminalPickerEntries(terminals))
        labels << entry.first;
    // Code points put capitals before small letters, so iTerm2 and kitty follow Warp; an order
    // that ignores case would put iTerm2 after Hyper. Terminal appears twice, as the default and
    // as an installed app.
    EXPECT_EQ(labels,
              (QStringList{"System Default (Terminal)", "Alacritty", "Ghostty", "Hyper", "Terminal", "Warp", "iTerm2",
                           "kitty"}));
    // The default entry carries an empty identifier. The command editor takes that same empty
    // string as its choice and stores no terminal app for it.
    EXPECT_EQ(CommandEditorModel::terminalPickerEntries(terminals).front().second, QString());
    EXPECT_EQ(CommandEditorModel::terminalPickerEntries(terminals).at(1).second, QStringLiteral("org.alacritty"));
}

TEST(EmojiCatalogueTest, OnlyFullyQualifiedEmojiOutsideTheComponentsAreListed)
{
    // Six data rows, of which three count. 263A without FE0F is unqualified, 1F3FB is a component,
    // and ZZZZ is no hexadecimal number, which must skip that row and not end the parsing. A group
    // line applies to the rows below it until the next one.
    const QByteArray list = "# group: Smileys & Emotion\n"
                            "# subgroup: face-smiling\n"
                            "1F600                                                  ; fully-qualified     # "
                            "\xF0\x9F\x98\x80 E1.0 grinning face\n"
                            "263A FE0F                                              ; fully-qualified     # "
                            "\xE2\x98\xBA\xEF\xB8\x8F E0.6 smiling face\n"
                            "263A                                                   ; unqualified         # "
                            "\xE2\x98\xBA E0.6 smiling face\n"
                            "# group: Component\n"
                            "1F3FB                                                  ; component           # "
                            "\xF0\x9F\x8F\xBB E1.0 light skin tone\n"
                            "# group: Flags\n"
                            "1F1E9 1F1EA                                            ; fully-qualified     # "
                            "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA E2.0 flag: Germany\n"
                            "ZZZZ                                                   ; fully-qualified     # broken\n";
    const auto emoji = EmojiCatalogue::parse(list);
    ASSERT_EQ(emoji.size(), 3u);
    EXPECT_EQ(emoji[0].text, scalars({0x1F600}));
    // The name is what follows the version, so E1.0 is not part of it. A colon inside a name, as
    // in the flag's below, stays.
    EXPECT_EQ(emoji[0].name, QStringLiteral("grinning face"));
    EXPECT_EQ(emoji[0].group, QStringLiteral("Smileys & Emotion"));
    EXPECT_EQ(emoji[1].text, scalars({0x263A, 0xFE0F}));
    EXPECT_EQ(emoji[2].text, scalars({0x1F1E9, 0x1F1EA}));
    EXPECT_EQ(emoji[2].name, QStringLiteral("flag: Germany"));

    // Debian's list, as the picker reads it.
    const auto installed = EmojiCatalogue::load();
    // Needs the emoji list installed on the machine. A lower bound lets the test pass when a newer
    // list adds emoji.
    EXPECT_GT(installed.size(), 3000u);
    EXPECT_TRUE(EmojiCatalogue::load(QStringLiteral("/nonexistent/emoji-test.txt")).empty());
}

TEST(EmojiPickerTest, SearchNarrowsByNameAndKeysPickAnEmoji)
{
    // Single spaces here, padded columns in the test above: the parser must not depend on fixed
    // column positions.
    EmojiPicker picker(
        EmojiCatalogue::parse("# group: Smileys & Emotion\n"
                              "1F600 ; fully-qualified # \xF0\x9F\x98\x80 E1.0 grinning face\n"
                              "1F60D ; fully-qualified # \xF0\x9F\x98\x8D E0.6 smiling face with heart-eyes\n"
                              "# group: Animals & Nature\n"
                              "1F98A ; fully-qualified # \xF0\x9F\xA6\x8A E3.0 fox\n"));
    QSignalSpy chosen(&picker, &EmojiPicker::emojiChosen);
    picker.popUp(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(picker.shownCount(), 3);
    // The fox is row 2 although it opens the second group, so group headings take up no rows in
    // the model.
    EXPECT_EQ(picker.list()->model()->index(2, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("fox"));

    // Both names containing face match in spite of the capitals, and the fox drops out.
    QTest::keyClicks(picker.searchField(), QStringLiteral("FACE"));
    EXPECT_EQ(picker.shownCount(), 2);
    // The keys go from the search field into the list and on to the second match, 1F60D; Return
    // then picks it.
    QTest::keyClick(picker.searchField(), Qt::Key_Down);
    QTest::keyClick(picker.list(), Qt::Key_Right);
    QTest::keyClick(picker.list(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), scalars({0x1F60D}));
    EXPECT_TRUE(picker.isVisible()); // stays open for more

    picker.searchField()->clear();
    // No name contains this word, only the group Animals & Nature, so the search covers groups
    // too. Return in the search field picks without a step into the list.
    QTest::keyClicks(picker.searchField(), QStringLiteral("animals"));
    QTest::keyClick(picker.searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), scalars({0x1F98A}));
}

} // namespace
