// The folder catalogue and folder icons: standard and custom folders in name order, custom
// icons from the folder's attribute, what is remembered and cached, adding a custom folder.
#include "services/FolderDiscoveryService.h"

#include "DiscoveryTestSupport.h"
#include "LaunchTestSupport.h"
#include "services/IconCache.h"
#include "shared/symbols/Symbols.h"
#include "support/FakeCatalogueRepositories.h"
#include "support/FakeWorkspaceIconProvider.h"

#include "QtPrinters.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/xattr.h>

using namespace quorbi;

namespace {

class FolderDiscoveryTest : public ::testing::Test {
protected:
    FolderDiscoveryTest() { log::LogStore::shared().clear(); }

    QString folder(const QString& name)
    {
        const QString path = root.path() + u'/' + name;
        QDir().mkpath(path);
        icons->setPathIcon(path, pngBytes(32, Qt::gray));
        return path;
    }
    // False (and the test skipped) where the file system keeps no user attributes.
    bool setAttribute(const QString& path, const QByteArray& value)
    {
        if (setxattr(QFile::encodeName(path).constData(), FolderDiscoveryService::iconAttribute, value.constData(),
                     static_cast<size_t>(value.size()), 0)
            == 0)
            return true;
        EXPECT_EQ(errno, ENOTSUP);
        return false;
    }
    void load(FolderDiscoveryService& service)
    {
        service.loadFolders();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isLoading(); }, 20000));
    }

    QTemporaryDir root;
    FakeSettingsRepository settings;
    std::shared_ptr<FakeWorkspaceIconProvider> icons = std::make_shared<FakeWorkspaceIconProvider>();
};

QStringList names(const std::vector<DiscoveredFolder>& folders)
{
    QStringList list;
    for (const auto& f : folders)
        list << f.name() + (f.isSystemFolder() ? "*" : "");
    return list;
}

} // namespace

TEST_F(FolderDiscoveryTest, CustomIconsComeFromTheAttributeAndOtherFoldersFromTheDesktop)
{
    FolderDiscoveryService service(settings, icons);
    const QString emoji = folder("emoji");
    if (!setAttribute(emoji, QStringLiteral(R"({"emoji":"🚀","sym":"star.fill"})").toUtf8()))
        GTEST_SKIP() << "no user attributes here";
    const QString symbol = folder("symbol");
    setAttribute(symbol, R"({"sym":"star.fill"})");
    const QString longValue = folder("long");
    setAttribute(longValue, R"({"sym":"star.fill","note":")" + QByteArray(3000, 'x') + "\"}");

    for (const QString& path : {emoji, symbol, longValue}) {
        const QImage image = decodePng(service.folderIcon(path));
        EXPECT_EQ(image.size(), QSize(128, 128)) << path.toStdString();
        EXPECT_GT(image.pixelColor(64, 64).alpha(), 0) << "something is drawn in the middle";
        EXPECT_NE(image.pixelColor(64, 64), QColor(Qt::gray)) << path.toStdString();
        EXPECT_FALSE(service.isKnownWithoutCustomIcon(path));
    }
    EXPECT_EQ(loggedLines(QStringLiteral("app")).first(),
              "✅ Found custom folder icon from extended attribute (Tahoe format) for: " + emoji);

    const QString number = folder("number");
    setAttribute(number, R"({"sym":"star.fill","size":3})");
    const QString notJson = folder("not-json");
    setAttribute(notJson, "sym=star.fill");
    const QString unknown = folder("unknown");
    setAttribute(unknown, R"({"sym":"no.such.symbol"})");
    const QString plain = folder("plain");
    for (const QString& path : {number, notJson, unknown, plain}) {
        EXPECT_EQ(decodePng(service.folderIcon(path)).pixelColor(0, 0), QColor(Qt::gray)) << path.toStdString();
        EXPECT_TRUE(service.isKnownWithoutCustomIcon(path)) << path.toStdString();
    }
    const int lookups = static_cast<int>(icons->lookups().size());
    service.folderIcon(plain);
    EXPECT_EQ(icons->lookups().size(), lookups) << "answered from the cache";
}

// A desktop without an icon theme has no picture for an ordinary folder, nor for a standard one
// the user has not made: each gets the folder symbol, and nothing is reported.
TEST_F(FolderDiscoveryTest, AFolderTheDesktopHasNoPictureForShowsTheFolderSymbol)
{
    FolderDiscoveryService service(settings, icons);
    const QString bare = root.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(bare));
    const QImage symbol = decodePng(IconCache::resizedPNGData(*Symbols::image("folder", 128, 128), 128, 128));

    for (const QString& path : {bare, root.path() + "/Music"}) {
        EXPECT_EQ(decodePng(service.folderIcon(path)), symbol) << path.toStdString();
    }
    EXPECT_EQ(loggedLines(QStringLiteral("app")), QStringList());
}

TEST_F(FolderDiscoveryTest, ManyThreadsGetTheirOwnIcons)
{
    FolderDiscoveryService service(settings, icons);
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        paths << root.path() + QStringLiteral("/f%1").arg(i);
        QDir().mkpath(paths.last());
        icons->setPathIcon(paths.last(), pngBytes(8, QColor(i, 0, 0)));
    }
    const QList<QColor> colours = QtConcurrent::blockingMapped(
        paths, [&](const QString& path) { return decodePng(service.folderIcon(path)).pixelColor(0, 0); });
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(colours.at(i), QColor(i, 0, 0));
        EXPECT_TRUE(service.isKnownWithoutCustomIcon(paths.at(i)));
    }
}

TEST_F(FolderDiscoveryTest, TheListHoldsStandardAndCustomFoldersByName)
{
    const QString desktop = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
    const QString projects = folder("projects");
    const QString archive = folder("Archive");
    settings.settings->setCustomFolders({CustomFolderData(projects, QByteArray("stored")), CustomFolderData(archive),
                                         CustomFolderData(projects), CustomFolderData(desktop),
                                         CustomFolderData(root.path() + "/deleted")});
    FolderDiscoveryService service(settings, icons);
    load(service);

    const QString home = QFileInfo(QDir::homePath()).fileName();
    QStringList expected{"Archive", "Desktop*", "Documents*", "Downloads*", home + "*",
                         "Movies*", "Music*",   "Pictures*",  "projects"};
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    EXPECT_EQ(names(service.discoveredFolders()), expected);
    EXPECT_TRUE(service.hasLoadedFolders());
    for (const auto& f : service.discoveredFolders()) {
        if (f.path() == projects) {
            EXPECT_EQ(f.iconData(), QByteArray("stored"));
        }
    }
    EXPECT_TRUE(loggedLines(QStringLiteral("app"))
                    .contains("Custom folder no longer exists, skipping: " + root.path() + "/deleted"));
    EXPECT_EQ(settings.settings->customFolders().size(), 5u) << "the settings keep every entry";
}

TEST_F(FolderDiscoveryTest, ACustomFolderIsListedOnceTheSettingsHoldIt)
{
    FolderDiscoveryService service(settings, icons);
    const QString music = folder("music");
    service.addCustomFolder(DiscoveredFolder("music", music, QByteArray("icon"), false));
    EXPECT_EQ(names(service.discoveredFolders()), QStringList{"music"});
    EXPECT_EQ(settings.saveCalls, 1);
    ASSERT_EQ(settings.settings->customFolders().size(), 1u);
    EXPECT_EQ(settings.settings->customFolders().front().iconData(), QByteArray("icon"));

    service.addCustomFolder(DiscoveredFolder("music again", music.normalized(QString::NormalizationForm_D), {}, false));
    EXPECT_EQ(service.discoveredFolders().size(), 1u);

    const QString stored = folder("Stored");
    settings.settings->setCustomFolders({CustomFolderData(music), CustomFolderData(stored)});
    service.addCustomFolder(DiscoveredFolder("Stored", stored, {}, false));
    EXPECT_EQ(names(service.discoveredFolders()), (QStringList{"music", "Stored"}));
    EXPECT_EQ(settings.saveCalls, 1) << "already in the settings: nothing to save";

    settings.failSaves = true;
    service.addCustomFolder(DiscoveredFolder("lost", folder("lost"), {}, false));
    EXPECT_EQ(service.discoveredFolders().size(), 2u) << "not stored, not listed";
    EXPECT_EQ(loggedLines(QStringLiteral("app")),
              (QStringList{"Added custom folder: music at " + music, "Added custom folder: Stored at " + stored}));
}

TEST_F(FolderDiscoveryTest, AFolderAddedWhileTheFirstLoadRunsIsListedWhenItEnds)
{
    FolderDiscoveryService service(settings, icons);
    service.loadFolders(); // its list comes back on a later turn of the event loop
    const QString music = folder("music");
    service.addCustomFolder(DiscoveredFolder("music", music, QByteArray("icon"), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.hasLoadedFolders() && !service.isLoading(); }, 20000));
    QTest::qWait(20);
    EXPECT_TRUE(names(service.discoveredFolders()).contains("music"));
    EXPECT_EQ(settings.saveCalls, 1);
}

TEST(SymbolSet, DrawsTheGlyphsItHasAndNothingForOthers)
{
    for (const char* name : {"globe", "terminal", "folder", "star.fill"}) {
        EXPECT_TRUE(Symbols::contains(QString::fromLatin1(name))) << name;
        const auto image = Symbols::image(QString::fromLatin1(name), 64, 32);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->size(), QSize(64, 32));
    }
    EXPECT_FALSE(Symbols::contains(QStringLiteral("no.such.symbol")));
    EXPECT_FALSE(Symbols::image(QStringLiteral("no.such.symbol"), 32, 32));
    EXPECT_FALSE(Symbols::svg(QStringLiteral("../symbols/globe")));
}
