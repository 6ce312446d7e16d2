// Icon lookup in a fixture theme with a parent, hicolor and a pixmap folder; decoding with
// limits; icons of paths; stretching onto a canvas.
#include "platform/workspace/Icons.h"
#include "platform/workspace/PngReader.h"
#include "platform/workspace/PngWriter.h"

#include "support/DesktopFixture.h"
#include "support/WorkspaceFixture.h"

#include "QtPrinters.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

using namespace quorbi;
using quorbi::workspace::Icons;
using quorbi::workspace::IconTheme;

namespace {

// A drawing 16 units wide that is green all over, so a rendering at another size can be checked at
// its edges as well as its middle.
const char* const svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x="0" y="0" width="16" height="16" fill="#00ff00"/></svg>)";

QByteArray png(int side, QColor color = Qt::red)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The checksum PNG puts after each chunk, worked out bit by bit. It starts from all ones and is
// inverted at the end, as the format requires.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header claims side x side pixels.
QByteArray pngClaiming(quint32 side)
{
    QByteArray data = png(1);
    // Signature (8), length (4), "IHDR" (4), width (4), height (4), ... CRC after 13 bytes.
    qToBigEndian(side, data.data() + 16);
    qToBigEndian(side, data.data() + 20);
    // The checksum covers the chunk's type and its data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts the checksum itself at 12 + 17 = 29. Without renewing it, a decoder
    // could reject the file for its checksum and never look at the size.
    qToBigEndian(crc32(data.mid(12, 17)), data.data() + 29);
    return data;
}

// Creates the missing parent folders, then replaces the file. The file is closed on return, so a
// reader started afterwards sees all the bytes. A failed ASSERT_TRUE leaves only this function,
// and the caller carries on.
void write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Every fixture theme has the same five directories. The last one has 32 x 2 = 64 real pixels. The
// Inherits line is left out altogether when there is no parent.
QString themeIndex(const QString& inherits)
{
    return QStringLiteral("[Icon Theme]\nName=Fixture\n%1"
                          "Directories=48x48/apps,128x128/apps,256x256/apps,scalable/apps,32x32@2/apps\n"
                          "[48x48/apps]\nSize=48\nType=Fixed\n"
                          "[128x128/apps]\nSize=128\nType=Fixed\n"
                          "[256x256/apps]\nSize=256\nType=Fixed\n"
                          "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n"
                          "[32x32@2/apps]\nSize=32\nScale=2\nType=Fixed\n")
        .arg(inherits.isEmpty() ? QString() : QStringLiteral("Inherits=%1\n").arg(inherits));
}

// Builds a small world of themes: Fixture inherits FixtureParent, hicolor stands apart, one more
// base folder adds to them and a pixmap folder comes last. The icon names say which rule each one
// is there to test.
class IconsTest : public ::testing::Test {
protected:
    IconsTest()
    {
        workspaceFixture();
        const QString base = root.path() + "/icons";
        // Only FixtureParent is named as a parent. Nothing inherits hicolor explicitly, so an icon
        // found there shows that it is searched as the last theme anyway.
        write(base + "/Fixture/index.theme", themeIndex("FixtureParent").toUtf8());
        write(base + "/FixtureParent/index.theme", themeIndex("").toUtf8());
        write(base + "/hicolor/index.theme", themeIndex("").toUtf8());
        // A second base folder adds files to the same theme.
        write(root.path() + "/more-icons/Fixture/index.theme", themeIndex("").toUtf8());

        // Neither size is the 128 pixels a lookup aims for, so the larger one has to win over the
        // smaller. The "exact" pair below has 128 itself, which in turn beats 256.
        put(base + "/Fixture/48x48/apps/both-sizes.png", 48);
        put(base + "/Fixture/256x256/apps/both-sizes.png", 256);
        put(base + "/Fixture/48x48/apps/small-only.png", 48);
        put(base + "/Fixture/128x128/apps/exact.png", 128);
        put(base + "/Fixture/256x256/apps/exact.png", 256);
        // The scalable directory covers sizes 8 to 512, so the drawing fits 128 exactly and beats
        // the 48 pixel picture of the same name.
        write(base + "/Fixture/scalable/apps/vector.svg", svg);
        put(base + "/Fixture/48x48/apps/vector.png", 48);
        // Counted in real pixels this is 32 x 2 = 64, larger than 48. Ranking by Size alone would
        // choose the wrong file.
        put(base + "/Fixture/32x32@2/apps/doubled.png", 64);
        put(base + "/Fixture/48x48/apps/doubled.png", 48);
        put(root.path() + "/more-icons/Fixture/256x256/apps/second-base.png", 256);
        put(base + "/FixtureParent/256x256/apps/parent-only.png", 256);
        // The nearer theme wins even with a worse size: 48 pixels in Fixture go before 256 in its
        // parent.
        put(base + "/Fixture/48x48/apps/theme-first.png", 48);
        put(base + "/FixtureParent/256x256/apps/theme-first.png", 256);
        put(base + "/hicolor/128x128/apps/hicolor-only.png", 128);
        put(root.path() + "/pixmaps/pixmap-only.xpm", 0);
        put(base + "/hicolor/128x128/apps/text-plain.png", 128);
        put(base + "/hicolor/128x128/apps/folder.png", 128);
        put(base + "/hicolor/128x128/apps/from-entry.png", 128);
        // Only regular files count, reached directly or through a link: the nearer size of each
        // name below is something else, so the lookup settles on the farther one.
        QDir().mkpath(base + "/Fixture/256x256/apps/a-folder.png");
        put(base + "/Fixture/48x48/apps/a-folder.png", 48);
        QFile::link(base + "/Fixture/256x256/apps/nowhere.png", base + "/Fixture/256x256/apps/broken-link.png");
        put(base + "/Fixture/48x48/apps/broken-link.png", 48);
        // The larger size is a link to a regular file, so unlike the folder and the broken link
        // above it counts, and 256 beats 48.
        put(root.path() + "/elsewhere/linked.png", 256);
        QFile::link(root.path() + "/elsewhere/linked.png", base + "/Fixture/256x256/apps/linked.png");
        put(base + "/Fixture/48x48/apps/linked.png", 48);
        // Folders reached through links count as folders: a theme's and a size's.
        put(root.path() + "/elsewhere-theme/128x128/apps/through-linked-theme.png", 128);
        // The linked folder has no index of its own. Its sizes are known from the index.theme that
        // FixtureParent has in the first base folder.
        QFile::link(root.path() + "/elsewhere-theme", root.path() + "/more-icons/FixtureParent");
        put(root.path() + "/elsewhere-size/apps/through-linked-size.png", 256);
        QFile::link(root.path() + "/elsewhere-size", base + "/hicolor/256x256");

        // Built last, when every file is in place. The "none" folder does not exist, so a missing
        // base folder is part of every lookup made with this theme.
        theme = std::make_shared<IconTheme>(QStringLiteral("Fixture"),
                                            QStringList{base, root.path() + "/more-icons", root.path() + "/none"},
                                            QStringList{root.path() + "/pixmaps"});
    }

    // side 0: a small XPM
    void put(const QString& path, int side)
    {
        if (side == 0) {
            write(path, "/* XPM */\nstatic char * x[] = {\"2 2 1 1\", \". c #0000FF\", \"..\", \"..\"};\n");
            return;
        }
        write(path, png(side));
    }

    // Strips the temporary folder, whose name differs on each run, from a found path. Nothing
    // found gives a null text, which equals the empty expectation in the tables.
    QString relative(const std::optional<QString>& path) const
    {
        return path ? QDir(root.path()).relativeFilePath(*path) : QString();
    }

    // Declared before the theme, so the folder is created first and removed only after the fixture
    // has let go of the theme.
    QTemporaryDir root;
    std::shared_ptr<IconTheme> theme;
};

} // namespace

// A session whose desktop names no theme (a bare window manager) still gets a full theme: the
// one the GTK settings files name, else an installed full theme, each only when installed.
class IconThemeChoiceTest : public ::testing::Test {
protected:
    // Points every variable that leads to themes or GTK settings into the temporary folder, so
    // what is installed on the machine running the tests cannot change the answers. Adwaita is
    // left out here so that a test can install it at the moment it matters.
    IconThemeChoiceTest()
    {
        // Kept in the order of the variables array, because the destructor pairs them by index. A
        // variable that was not set is saved as nothing, so that it can be unset again and not
        // left behind empty.
        for (const char* name : variables)
            saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root.path() + "/share-a:" + root.path() + "/share-b"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + "/data-home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + "/config"));
        qputenv("HOME", QFile::encodeName(root.path() + "/home"));
        for (const char* theme : {"hicolor", "FromGtk3", "FromGtk4", "FromGtk2", "Desktop"})
            install("share-a", theme);
    }
    ~IconThemeChoiceTest() override
    {
        for (std::size_t i = 0; i < std::size(variables); ++i) {
            if (saved[i])
                qputenv(variables[i], *saved[i]);
            else
                qunsetenv(variables[i]);
        }
    }

    // An index.theme is all a theme needs here to count as installed.
    void install(const QString& share, const QString& theme)
    {
        write(root.path() + u'/' + share + "/icons/" + theme + "/index.theme", themeIndex("").toUtf8());
    }
    // The path is appended to the root as it is, so it has to begin with a slash.
    void gtkSettings(const QString& relative, const QByteArray& contents) { write(root.path() + relative, contents); }

    // The constructor's saving and the destructor's restoring both run over this list. A variable
    // that the constructor sets but that is not listed here would leak into later tests.
    static constexpr const char* variables[] = {"XDG_DATA_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"};
    QTemporaryDir root;
    std::vector<std::optional<QByteArray>> saved;
};

TEST_F(IconThemeChoiceTest, TheDesktopsThemeThenTheGtkSettingsThenAFullThemeThenHicolor)
{
    // Without any name and without a full theme only hicolor is left.
    EXPECT_EQ(IconTheme::themeNameFor(QString()), "hicolor");
    // A desktop that names hicolor is treated like one that names nothing: once Adwaita is
    // installed below, it is preferred in both cases. Installing it in share-b also shows that the
    // second data folder is searched.
    EXPECT_EQ(IconTheme::themeNameFor("hicolor"), "hicolor");
    install("share-b", "Adwaita");
    EXPECT_EQ(IconTheme::themeNameFor(QString()), "Adwaita");
    EXPECT_EQ(IconTheme::themeNameFor("hicolor"), "Adwaita");
    EXPECT_EQ(IconTheme::themeNameFor("NotInstalled"), "Adwaita");

    // The first line with a key names a widget theme and must not be taken for an icon theme. Of
    // the two icon theme lines the first names a theme that is not installed, and the answer comes
    // from the second.
    gtkSettings("/home/.gtkrc-2.0",
                "# written by a settings tool\ngtk-theme-name=\"Clearlooks\"\n"
                "gtk-icon-theme-name = \"Missing\"\ngtk-icon-theme-name=\"FromGtk2\"\n");
    EXPECT_EQ(IconTheme::themeNameFor(QString()), "FromGtk2");
    // The settings files are added from the lowest rank to the highest, so each step shows the new
    // one taking over: GTK 2, then 4, then 3.
    gtkSettings("/config/gtk-4.0/settings.ini", "[Settings]\ngtk-icon-theme-name=FromGtk4\n");
    EXPECT_EQ(IconTheme::themeNameFor(QString()), "FromGtk4");
    gtkSettings("/config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Uninstalled\n");
    EXPECT_EQ(IconTheme::themeNameFor(QString()), "FromGtk4") << "a theme that is not installed is passed over";
    // The spaces around the equals sign must not end up in the theme's name.
    gtkSettings("/config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name = FromGtk3\n");
    EXPECT_EQ(IconTheme::gtkSettingsThemeNames(), QStringList({"FromGtk3", "FromGtk4", "FromGtk2"}));
    EXPECT_EQ(IconTheme::themeNameFor(QString()), "FromGtk3");

    // An installed theme named by the desktop goes before all the GTK settings, which are still in
    // place here.
    EXPECT_EQ(IconTheme::themeNameFor("Desktop"), "Desktop");
    // A name containing path parts is not accepted as a theme, so the choice falls through to the
    // GTK settings.
    EXPECT_EQ(IconTheme::themeNameFor("../share-a/icons/Desktop"), "FromGtk3");
}

// The chosen theme hands over to the themes it inherits, then to hicolor, for what it lacks.
TEST_F(IconThemeChoiceTest, LookupFollowsTheChosenThemesInheritanceToHicolor)
{
    install("share-b", "Adwaita");
    const QString base = root.path() + "/share-a/icons";
    // Replaces the index the constructor wrote, now with a parent. Middle lives in the other data
    // folder, so inheritance has to be followed across base folders.
    write(base + "/Desktop/index.theme", themeIndex("Middle").toUtf8());
    write(root.path() + "/share-b/icons/Middle/index.theme", themeIndex("").toUtf8());
    write(base + "/Desktop/128x128/apps/own.png", png(128));
    write(root.path() + "/share-b/icons/Middle/128x128/apps/inherited.png", png(128));
    write(base + "/hicolor/128x128/apps/last-resort.png", png(128));
    // A decoy: Adwaita is installed and has this icon too, but Desktop does not inherit it, so the
    // file in Middle must be the answer.
    write(root.path() + "/share-b/icons/Adwaita/128x128/apps/inherited.png", png(128));

    // With only a name given, the base folders come from the environment the fixture has set.
    const IconTheme theme(IconTheme::themeNameFor("Desktop"));
    EXPECT_EQ(theme.lookup("own"), base + "/Desktop/128x128/apps/own.png");
    EXPECT_EQ(theme.lookup("inherited"), root.path() + "/share-b/icons/Middle/128x128/apps/inherited.png");
    EXPECT_EQ(theme.lookup("last-resort"), base + "/hicolor/128x128/apps/last-resort.png");
    EXPECT_FALSE(theme.lookup("nowhere"));
}

namespace {

struct LookupCase {
    QString name;
    QString expected; // relative to the fixture root; empty: nothing
};

// Used both for reading the folders and for reading the caches, so the two ways are held to the
// same answers. An image extension on a name is tolerated, but a name with folder parts finds
// nothing even where such a file exists.
const LookupCase lookupCases[] = {
    {"both-sizes", "icons/Fixture/256x256/apps/both-sizes.png"},
    {"both-sizes.png", "icons/Fixture/256x256/apps/both-sizes.png"},
    {"small-only", "icons/Fixture/48x48/apps/small-only.png"},
    {"exact", "icons/Fixture/128x128/apps/exact.png"},
    {"vector", "icons/Fixture/scalable/apps/vector.svg"},
    {"doubled", "icons/Fixture/32x32@2/apps/doubled.png"},
    {"second-base", "more-icons/Fixture/256x256/apps/second-base.png"},
    {"parent-only", "icons/FixtureParent/256x256/apps/parent-only.png"},
    {"theme-first", "icons/Fixture/48x48/apps/theme-first.png"},
    {"hicolor-only", "icons/hicolor/128x128/apps/hicolor-only.png"},
    {"pixmap-only", "pixmaps/pixmap-only.xpm"},
    {"a-folder", "icons/Fixture/48x48/apps/a-folder.png"},
    {"broken-link", "icons/Fixture/48x48/apps/broken-link.png"},
    {"linked", "icons/Fixture/256x256/apps/linked.png"},
    {"through-linked-theme", "more-icons/FixtureParent/128x128/apps/through-linked-theme.png"},
    {"through-linked-size", "icons/hicolor/256x256/apps/through-linked-size.png"},
    {"missing", ""},
    {"", ""},
    {"../Fixture/48x48/apps/small-only", ""},
    {"48x48/apps/small-only", ""},
};

} // namespace

TEST_F(IconsTest, LookupPrefersTheNearestSizeFromAboveInTheFirstThemeThatHasTheIcon)
{
    for (const LookupCase& c : lookupCases)
        EXPECT_EQ(relative(theme->lookup(c.name)), c.expected) << c.name.toStdString();

    // An absolute path skips the themes and comes back unchanged, provided the file exists.
    const QString absolute = root.path() + "/icons/Fixture/48x48/apps/small-only.png";
    EXPECT_EQ(theme->lookup(absolute), absolute);
    EXPECT_EQ(theme->lookup(root.path() + "/nothing.png"), std::nullopt);
}

namespace {

// The cache gtk-update-icon-cache writes into a theme folder; false when the tool is missing.
bool makeIconCache(const QString& themeFolder)
{
    QProcess tool;
    // The -f makes the tool write even when it thinks the cache is up to date, and -q keeps it
    // quiet.
    tool.start(QStringLiteral("gtk-update-icon-cache"), {QStringLiteral("-q"), QStringLiteral("-f"), themeFolder});
    // If the tool cannot be started, waitForFinished returns false, so a missing tool ends up here
    // as well as a failing or hanging one.
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0
        && QFileInfo::exists(themeFolder + "/icon-theme.cache");
}

void setModified(const QString& path, std::time_t seconds)
{
    // The first time is the last access and the second the last modification.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The cache stores its numbers big-endian whatever the machine. The offset is counted in bytes
// from the start of the file and has to lie within it.
quint32 card32(const QByteArray& cache, quint32 at)
{
    return qFromBigEndian<quint32>(cache.constData() + at);
}

void setCard32(QByteArray& cache, quint32 at, quint32 value)
{
    qToBigEndian(value, cache.data() + at);
}

// Where each icon's record starts, through every bucket of the cache's hash.
QList<quint32> iconRecords(const QByteArray& cache)
{
    QList<quint32> records;
    // Offset 4 of the header holds the position of the hash. There the number of buckets comes
    // first, followed by one 4-byte offset per bucket, so bucket 2 is at hash + 4 + 8.
    const quint32 hash = card32(cache, 4);
    for (quint32 bucket = 0; bucket < card32(cache, hash); ++bucket) {
        // A record begins with the offset of the next one in its bucket, and 0xffffffff ends the
        // chain or marks an empty bucket. This walk relies on an undamaged cache, as a looping
        // chain would never let it finish.
        for (quint32 icon = card32(cache, hash + 4 + 4 * bucket); icon != 0xffffffff; icon = card32(cache, icon))
            records << icon;
    }
    return records;
}

} // namespace

// The themes' own caches, as the system's tool writes them, answer every lookup as reading the
// folders does.
TEST_F(IconsTest, ThemeCachesGiveTheAnswersTheFoldersGive)
{
    // The second base folder gets no cache, so its icons are still found by reading folders, side
    // by side with the cached ones.
    for (const char* folder : {"/icons/Fixture", "/icons/FixtureParent", "/icons/hicolor"}) {
        if (!makeIconCache(root.path() + folder))
            GTEST_SKIP() << "gtk-update-icon-cache is not installed";
    }
    // The fixture's own theme was built before the caches existed, so a new one with the same
    // folders is made here.
    const IconTheme cached(QStringLiteral("Fixture"),
                           QStringList{root.path() + "/icons", root.path() + "/more-icons", root.path() + "/none"},
                           QStringList{root.path() + "/pixmaps"});
    for (const LookupCase& c : lookupCases)
        EXPECT_EQ(relative(cached.lookup(c.name)), c.expected) << c.name.toStdString();
}

// A current cache is believed, so an icon added since without the tool run again is not seen;
// a cache older than its theme folder, of another version or damaged anywhere a lookup reads
// is passed over for the folders, without a crash or a hang.
TEST_F(IconsTest, ACacheOlderThanItsFolderOrDamagedIsPassedOverForTheFolders)
{
    const QString folder = root.path() + "/icons/Fixture";
    if (!makeIconCache(folder))
        GTEST_SKIP() << "gtk-update-icon-cache is not installed";
    QFile file(folder + "/icon-theme.cache");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The undamaged bytes are kept, and every case below starts from them.
    const QByteArray written = file.readAll();
    file.close();
    // Into a folder that is there already, so the theme folder itself does not change.
    put(folder + "/128x128/apps/added-later.png", 128);

    struct Case {
        const char* what;
        // Changes the cache's bytes in place before they are written back.
        std::function<void(QByteArray&)> damage;
        std::time_t folderAfterCache; // seconds the theme folder was changed after its cache
        // Whether the lookup should go by the cache. It then misses the icon added after the tool
        // ran.
        bool believed;
    };
    const Case cases[] = {
        {"current", [](QByteArray&) {}, 0, true},
        {"older than its folder", [](QByteArray&) {}, 10, false},
        {"cut short in its header", [](QByteArray& cache) { cache.truncate(10); }, 0, false},
        {"of another version", [](QByteArray& cache) { cache[1] = 2; }, 0, false},
        {"with its hash past the end",
         [](QByteArray& cache) { setCard32(cache, 4, static_cast<quint32>(cache.size()) + 100); }, 0, false},
        {"with a chain that loops",
         [](QByteArray& cache) {
             // One bucket, whose first icon is followed by itself.
             const quint32 icon = iconRecords(cache).first();
             // With a single bucket every name hashes to it, and with the record pointing to
             // itself the chain never reaches its end mark. A lookup for any other name has to
             // notice that it is going round.
             const quint32 hash = card32(cache, 4);
             setCard32(cache, hash, 1);
             setCard32(cache, hash + 4, icon);
             setCard32(cache, icon, icon);
         },
         0, false},
        {"with images in folders it does not have",
         [](QByteArray& cache) {
             for (const quint32 icon : iconRecords(cache)) {
                 // The third number of a record, at offset 8, locates its list of images: a count,
                 // then 8 bytes per image that begin with a 16-bit folder index. Image 2 is thus
                 // at list + 4 + 16. The index 0xfff0 is 65520, far more folders than the cache
                 // has.
                 const quint32 list = card32(cache, icon + 8);
                 for (quint32 i = 0; i < card32(cache, list); ++i)
                     qToBigEndian<quint16>(0xfff0, cache.data() + list + 4 + 8 * i);
             }
         },
         0, false},
    };
    // Lies 100 seconds back, so that a folder changed 10 seconds after its cache still has a time
    // in the past.
    const std::time_t cacheTime = QDateTime::currentSecsSinceEpoch() - 100;
    for (const Case& c : cases) {
        // Damage is done to a copy, so the cases do not add up.
        QByteArray cache = written;
        c.damage(cache);
        write(folder + "/icon-theme.cache", cache);
        // Times are set after writing, which would otherwise reset the file's own. Both are set
        // explicitly: with a difference of 0 the cache counts as current, with 10 the folder is
        // newer.
        setModified(folder + "/icon-theme.cache", cacheTime);
        setModified(folder, cacheTime + c.folderAfterCache);
        // Each case needs a new theme, because one that has already read its files would go on
        // answering from them.
        const IconTheme fresh(QStringLiteral("Fixture"), {root.path() + "/icons"}, {});
        // This icon is in the cache and in the folder, so it must be found either way. Only the
        // one added later shows which of the two was read.
        EXPECT_EQ(relative(fresh.lookup("exact")), "icons/Fixture/128x128/apps/exact.png") << c.what;
        EXPECT_EQ(relative(fresh.lookup("added-later")), c.believed ? "" : "icons/Fixture/128x128/apps/added-later.png")
            << c.what;
    }
}

TEST_F(IconsTest, ForgottenThemeFilesAreReadAgainForTheNextNewLookup)
{
    // This lookup makes the theme read its files, so that there is something to forget.
    EXPECT_EQ(relative(theme->lookup("exact")), "icons/Fixture/128x128/apps/exact.png");
    put(root.path() + "/icons/Fixture/128x128/apps/added-later.png", 128);
    // A size the index did not have when the theme was first read.
    QString index = themeIndex("FixtureParent") + "[512x512/apps]\nSize=512\nType=Fixed\n";
    // A section alone is not enough: a directory is searched only when the Directories list names
    // it. The call to replace changes the index in place, and the result is written over the old
    // one.
    write(root.path() + "/icons/Fixture/index.theme", index.replace("Directories=", "Directories=512x512/apps,").toUtf8());
    put(root.path() + "/icons/Fixture/512x512/apps/in-a-new-size.png", 512);
    theme->forgetThemeFiles();
    EXPECT_EQ(relative(theme->lookup("added-later")), "icons/Fixture/128x128/apps/added-later.png");
    EXPECT_EQ(relative(theme->lookup("in-a-new-size")), "icons/Fixture/512x512/apps/in-a-new-size.png");
    // A name that was looked up before the files were forgotten must still give the same answer.
    EXPECT_EQ(relative(theme->lookup("exact")), "icons/Fixture/128x128/apps/exact.png");
}

TEST_F(IconsTest, AnIndexWithHugeSizesStillRanksItsDirectoriesAboveTheSmallerOnes)
{
    // 2147483647 x 2 pixels is larger than 128, however an int would wrap it.
    const QString base = root.path() + "/wild-icons";
    // The size works out at 4294967294 pixels. As a 32-bit int that would become -2, ranking the
    // directory below the 48 pixel one.
    write(base + "/Wild/index.theme",
          "[Icon Theme]\nName=Wild\nDirectories=48/apps,huge/apps\n"
          "[48/apps]\nSize=48\nType=Fixed\n"
          "[huge/apps]\nSize=2147483647\nScale=2\nType=Fixed\n");
    put(base + "/Wild/48/apps/wild.png", 48);
    put(base + "/Wild/huge/apps/wild.png", 256);
    const IconTheme wild(QStringLiteral("Wild"), {base}, {});
    EXPECT_EQ(relative(wild.lookup(QStringLiteral("wild"))), "wild-icons/Wild/huge/apps/wild.png");
}

TEST_F(IconsTest, DecodingRefusesWhatIsTooLargeTruncatedOrNotAnImage)
{
    write(root.path() + "/ok.png", png(256));
    // At four bytes a pixel this would take 40 GB, so it has to be refused by the size in the
    // header, before memory is set aside for pixels.
    write(root.path() + "/huge.png", pngClaiming(100000));
    // The signature and header chunk take 33 bytes, so 60 bytes still give a valid size and the
    // failure comes only with the missing pixel data.
    write(root.path() + "/truncated.png", png(256).left(60));
    write(root.path() + "/text.png", "not an image at all");
    write(root.path() + "/vector.svg", svg);
    write(root.path() + "/broken.svg", "<svg");

    struct Case {
        QString file;
        QSize size; // empty: nothing
    };
    // A stored picture keeps its own size, even one of 2 x 2, while the 16 unit drawing is
    // rendered at 128 x 128.
    const Case cases[] = {
        {"ok.png", QSize(256, 256)},     {"huge.png", QSize()},
        {"truncated.png", QSize()},      {"text.png", QSize()},
        {"vector.svg", QSize(128, 128)}, {"broken.svg", QSize()},
        {"missing.png", QSize()},        {"pixmaps/pixmap-only.xpm", QSize(2, 2)},
    };
    for (const Case& c : cases) {
        const auto image = Icons::loadImage(root.path() + u'/' + c.file);
        EXPECT_EQ(image ? image->size() : QSize(), c.size) << c.file.toStdString();
    }
    const auto vector = Icons::loadImage(root.path() + "/vector.svg");
    ASSERT_TRUE(vector);
    // The middle and the bottom left corner are both green only if the drawing was scaled to fill
    // the canvas, not painted 16 pixels wide in one corner.
    EXPECT_EQ(vector->pixelColor(64, 64), QColor(0, 255, 0));
    EXPECT_EQ(vector->pixelColor(0, 127), QColor(0, 255, 0));
}

// Stored icons are read without the toolkit's reader (which loads every image plugin first);
// what they show must not change.
TEST(IconsDecoding, AStoredPngShowsWhatTheToolkitsReaderShows)
{
    // The factors keep the colours within a byte, with 16 x 15 = 240 and 8 x 28 = 224 as the
    // largest, while alpha takes many values from 0 upwards. A slip in a row, a channel or the
    // alpha handling therefore shows.
    QImage straight(17, 9, QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x)
            straight.setPixel(x, y, qRgba(x * 15, y * 28, (x * y) % 256, (x * 37 + y * 11) % 256));
    }
    QImage palette(9, 5, QImage::Format_Indexed8);
    // One opaque, one half transparent and one fully transparent colour, so the transparency
    // stored beside a PNG palette has to be read too.
    palette.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128), qRgba(0, 0, 0, 0)});
    for (int y = 0; y < palette.height(); ++y) {
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, (x + y) % 3);
    }
    struct Case {
        const char* name;
        QImage image;
        // Whether PngReader is expected to take the picture itself. Either way the decoded pixels
        // must be the same.
        bool ownReader;
    };
    const Case cases[] = {
        {"straight alpha", straight, true},
        {"opaque", straight.convertToFormat(QImage::Format_RGB32), true},
        {"palette", palette, true},
        {"grey", straight.convertToFormat(QImage::Format_Grayscale8), true},
        {"one pixel", straight.copy(0, 0, 1, 1), true},
        {"16 bits a channel", straight.convertToFormat(QImage::Format_RGBA64), false},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(c.image.save(&buffer, "PNG")) << c.name;
        EXPECT_EQ(workspace::PngReader::readsAsTheToolkit(bytes), c.ownReader) << c.name;
        const auto decoded = Icons::decodeData(bytes);
        ASSERT_TRUE(decoded) << c.name;
        const QImage expected = QImage::fromData(bytes, "PNG");
        // Both sides are brought to one format, so that only the pixels are compared and not how
        // each reader lays them out in memory.
        EXPECT_EQ(decoded->convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << c.name;
    }
    // What the program writes the toolkit reads pixel for pixel.
    const auto written = workspace::PngWriter::write(straight);
    ASSERT_TRUE(written);
    // (It also marks the picture sRGB, which the toolkit notes as the picture's colour space.)
    QImage readBack = QImage::fromData(*written, "PNG").convertToFormat(QImage::Format_ARGB32);
    // Setting a colour space only changes the label and leaves the pixel values as they were read.
    readBack.setColorSpace(QColorSpace());
    EXPECT_EQ(readBack, straight);
    // Stored icons live as long as their shortcuts: nothing beyond the written bytes is held.
    EXPECT_LE(written->capacity(), written->size() + 64);
    // An image without pixels cannot be written, a signature with no header after it is not
    // claimed, and data that is no PNG gives nothing.
    EXPECT_FALSE(workspace::PngWriter::write(QImage()));
    EXPECT_FALSE(workspace::PngReader::readsAsTheToolkit(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    EXPECT_FALSE(workspace::PngReader::read(QByteArray("not a picture"), 100));
}

// The toolkit's reader, unless told the format and to look no further, loads every image plugin
// (and the codec libraries they link) to ask each about a picture: memory a launcher showing PNG
// icons keeps for good. Checked in a process of its own, which no other test loaded plugins into.
TEST(IconsDecoding, APngLeftToTheToolkitsReaderLoadsNoImagePlugin)
{
    // In this style the child process runs the test program anew. A plain fork would inherit
    // whatever plugins earlier tests had loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 16 bits a channel, all pixels (10, 200, 30, 128) at 8 bits: written by hand, since the
    // toolkit's writer loads the plugins too.
    QFile file(QStringLiteral(QUORBI_FIXTURES_DIR "/images/deep.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Makes sure the picture really goes to the toolkit's reader. Otherwise the check below would
    // pass without testing it.
    ASSERT_FALSE(workspace::PngReader::readsAsTheToolkit(bytes));
    // On Linux this file lists every library mapped into the process, and Qt keeps its image
    // plugins in a folder called imageformats.
    const auto pluginsMapped = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    };
    // The block runs in the child, which reports through its exit code. It is 0 only if no plugin
    // was mapped beforehand, the picture decoded to the right size and colour, and still none was
    // mapped afterwards, so a failed decode cannot pass for a success.
    EXPECT_EXIT(
        {
            const bool before = pluginsMapped();
            const auto decoded = Icons::decodeData(bytes);
            const bool shown = decoded && decoded->size() == QSize(5, 3)
                && decoded->pixelColor(4, 2).rgba() == qRgba(10, 200, 30, 128);
            std::exit(!before && shown && !pluginsMapped() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(IconsTest, PathsGiveTheirEntrysIconOrTheIconOfTheirType)
{
    const Icons icons(theme);
    // A plain text file has the type text/plain, whose icon name is "text-plain". The fixture
    // keeps that icon and "folder" in hicolor.
    write(root.path() + "/notes.txt", "plain words\n");
    const QString entry = DesktopFixture::writeEntry(root.path() + "/data", "app",
                                                     "Type=Application\nName=App\nExec=true\nIcon=from-entry");
    QDir().mkpath(root.path() + "/folder");

    EXPECT_TRUE(icons.imageForPath(root.path() + "/notes.txt"));
    EXPECT_TRUE(icons.imageForPath(root.path() + "/not-there.txt")) << "guessed from the name";
    EXPECT_TRUE(icons.imageForPath(root.path() + "/folder"));
    // For a desktop entry the icon named inside it is used, not one for the file type.
    const auto fromEntry = icons.imageForPath(entry);
    ASSERT_TRUE(fromEntry);
    EXPECT_EQ(fromEntry->size(), QSize(128, 128));
    EXPECT_FALSE(icons.imageForPath(QString()));
    EXPECT_TRUE(icons.imageForIcon(QStringLiteral("vector")));
    EXPECT_FALSE(icons.imageForIcon(QStringLiteral("missing")));
}

TEST(IconsResize, TheWholeSourceIsStretchedOntoTheCanvasAndReplacesIt)
{
    QImage source(64, 32, QImage::Format_ARGB32);
    source.fill(Qt::red);
    QPainter painter(&source);
    // Writes the half transparent blue into the source as it is. The default mode would blend it
    // with the red underneath and leave the picture opaque.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 16, 64, 16, QColor(0, 0, 255, 128));
    // Painting has to be finished before the image is read.
    painter.end();

    // The width doubles and the height grows fourfold, so the border between the colours moves
    // from row 16 to row 64. Row 60 below comes from source row 15 and is still red.
    const auto data = Icons::resizedPNGData(source, 128, 128);
    ASSERT_TRUE(data);
    // What is stored is read back without the toolkit's reader.
    EXPECT_TRUE(workspace::PngReader::readsAsTheToolkit(*data));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(*data, "PNG"));
    EXPECT_EQ(decoded.size(), QSize(128, 128));
    EXPECT_EQ(decoded.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(decoded.pixelColor(127, 60), QColor(Qt::red));
    const QColor bottom = decoded.pixelColor(127, 127);
    EXPECT_EQ(bottom.blue(), 255);
    // The tolerance allows for rounding on the way. Blending onto an opaque canvas would give 255.
    EXPECT_NEAR(bottom.alpha(), 128, 2) << "the source replaces the canvas, it is not blended";

    // A source without pixels, a side of zero and a side beyond the limit are all refused with
    // nothing returned.
    EXPECT_FALSE(Icons::resizedPNGData(QImage(), 128, 128));
    EXPECT_FALSE(Icons::resizedPNGData(source, 0, 128));
    EXPECT_FALSE(Icons::resizedPNGData(source, 128, 100000));
}
