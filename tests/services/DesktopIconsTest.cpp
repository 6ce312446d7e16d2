// The desktop's icons behind the icon cache: applications by identifier (aliases and roles),
// terminals with their fallback, decoded images kept only when they decode.
#include "services/DesktopIconProvider.h"
#include "services/IconCache.h"

#include "DiscoveryTestSupport.h"
#include "LaunchTestSupport.h"
#include "support/DesktopFixture.h"
#include "support/WorkspaceFixture.h"

#include "QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

class DesktopIconsTest : public ::testing::Test {
protected:
    DesktopIconsTest()
    {
        workspaceFixture();
        writeIconTheme(root.path() + "/icons", {"web-browser", "utilities-terminal"});
        provider = std::make_shared<DesktopIconProvider>(
            std::make_shared<workspace::AppResolver>(),
            std::make_shared<workspace::Icons>(std::make_shared<workspace::IconTheme>(
                QStringLiteral("Fixture"), QStringList{root.path() + "/icons"}, QStringList())));
    }

    QTemporaryDir root;
    std::shared_ptr<DesktopIconProvider> provider;
};

} // namespace

TEST_F(DesktopIconsTest, ApplicationIconsAreRenderedThroughTheResolverAndCachedByIdentifier)
{
    for (const char* id : {"firefox-esr", "org.mozilla.firefox", "com.apple.Safari"})
        EXPECT_EQ(decodePng(provider->applicationIconData(QString::fromLatin1(id))).size(), QSize(128, 128)) << id;
    EXPECT_FALSE(provider->applicationIconData(QStringLiteral("com.example.Missing")));

    IconCache cache;
    installDesktopIcons(cache, provider);
    EXPECT_TRUE(cache.iconData(QStringLiteral("org.mozilla.firefox")));
    EXPECT_TRUE(cache.data(QStringLiteral("bundle:org.mozilla.firefox")));
    EXPECT_FALSE(cache.iconData(QStringLiteral("com.example.Missing")));
    EXPECT_EQ(cache.dataCount(), 1);
    EXPECT_EQ(cache.appIconPNGData(QStringLiteral("firefox-esr")), provider->applicationIconData("firefox-esr"));
}

TEST_F(DesktopIconsTest, ATerminalIconFallsBackToTheDefaultTerminal)
{
    ScopedEnv terminal("TERMINAL", DesktopFixture::recorderPath().toUtf8());
    const auto fallback = provider->terminalAppIcon(std::nullopt);
    ASSERT_TRUE(fallback);
    for (const auto& id : {std::optional<QString>(QString()), std::optional<QString>("com.example.Missing")})
        EXPECT_EQ(provider->terminalAppIcon(id), fallback);
}

TEST(IconCacheImages, DecodedImagesAreKeptOnlyWhenTheDataIsAnImage)
{
    IconCache cache;
    const QByteArray png = pngBytes(16, Qt::red);
    const auto image = cache.image(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(cache.imageCount(), 1);
    EXPECT_FALSE(cache.image("not an image"));
    EXPECT_EQ(cache.imageCount(), 1);
    for (int i = 0; i < IconCache::countLimit + 10; ++i)
        cache.image(pngBytes(2, QColor(i % 256, i / 256, 0)));
    EXPECT_EQ(cache.imageCount(), IconCache::countLimit);
}
