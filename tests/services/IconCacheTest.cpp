// The icon cache's data cache: keys, misses, eviction and its count limit.
#include "services/IconCache.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

class IconCacheTest : public ::testing::Test {
protected:
    IconCacheTest()
    {
        // The lambda reads members declared after the cache, which is fine as long as it runs no
        // earlier than the first request from a test.
        cache.setApplicationIconRenderer([this](const QString& bundleIdentifier) -> std::optional<QByteArray> {
            lookups << bundleIdentifier;
            if (!installed.contains(bundleIdentifier))
                return std::nullopt;
            // The number is the count of lookups so far: the first render gives
            // "org.gnome.Nautilus #1", and a second one would give "#2" and break an equality
            // check.
            return (bundleIdentifier + QStringLiteral(" #%1").arg(lookups.size())).toUtf8();
        });
    }

    IconCache cache;
    QStringList installed{"org.gnome.Nautilus", "com.apple.Safari"};
    QStringList lookups;
};

} // namespace

TEST_F(IconCacheTest, AnApplicationIconIsRenderedOnceAndServedFromTheCache)
{
    const auto first = cache.iconData(QStringLiteral("org.gnome.Nautilus"));
    const auto second = cache.iconData(QStringLiteral("org.gnome.Nautilus"));

    ASSERT_TRUE(first);
    EXPECT_EQ(second, first);
    EXPECT_EQ(lookups, QStringList{"org.gnome.Nautilus"});
    // Entries are stored under "bundle:" plus the identifier, the form that the direct calls in
    // these tests depend on.
    EXPECT_EQ(cache.data(QStringLiteral("bundle:org.gnome.Nautilus")), first);
}

TEST_F(IconCacheTest, AnApplicationThatIsNotFoundIsLookedUpAgainNextTime)
{
    EXPECT_EQ(cache.iconData(QStringLiteral("com.example.Missing")), std::nullopt);
    // A miss leaves no entry behind, so an application installed later can be found without an
    // eviction.
    EXPECT_EQ(cache.dataCount(), 0);
    EXPECT_EQ(cache.iconData(QStringLiteral("com.example.Missing")), std::nullopt);
    EXPECT_EQ(lookups.size(), 2);
}

TEST_F(IconCacheTest, KeysAreComparedExactlyAndEvictionForgetsOnlyItsOwnKey)
{
    cache.iconData(QStringLiteral("com.apple.Safari"));
    // Differs from the rendered entry in one letter's case, so a count of 2 proves that keys are
    // not folded.
    cache.setData(QStringLiteral("bundle:com.apple.safari"), "lower case");
    EXPECT_EQ(cache.dataCount(), 2);

    cache.evictApplicationIcon(QStringLiteral("com.apple.Safari"));
    cache.evictApplicationIcon(QStringLiteral("com.apple.Safari")); // absent now: nothing happens
    cache.removeData(QStringLiteral("never stored"));

    EXPECT_EQ(cache.data(QStringLiteral("bundle:com.apple.Safari")), std::nullopt);
    EXPECT_EQ(cache.data(QStringLiteral("bundle:com.apple.safari")), QByteArray("lower case"));
    // "#2" shows that the eviction forced a new render; the lower-case entry was set by hand and
    // added no lookup.
    EXPECT_EQ(cache.iconData(QStringLiteral("com.apple.Safari")), QByteArray("com.apple.Safari #2"));
}

TEST_F(IconCacheTest, TheCacheKeepsAtMostItsCountLimitAndAlwaysTheNewestEntry)
{
    for (int i = 0; i < IconCache::countLimit + 50; ++i) {
        const QString key = IconCache::applicationKey(QStringLiteral("app.%1").arg(i));
        cache.setData(key, QByteArray::number(i));
        // Checked after each insert because eviction runs while filling up: the entry just added
        // must never be the one dropped.
        EXPECT_EQ(cache.data(key), QByteArray::number(i));
        EXPECT_LE(cache.dataCount(), IconCache::countLimit);
    }
    // The limit is also reached exactly, so eviction does not throw out more than it needs to.
    EXPECT_EQ(cache.dataCount(), IconCache::countLimit);
}

TEST(IconCacheShared, IsOneInstanceWithoutARendererUntilOneIsSet)
{
    EXPECT_EQ(&IconCache::shared(), &IconCache::shared());
    // A local cache leaves the shared one without entries or a renderer for other tests in the
    // process.
    IconCache bare;
    EXPECT_EQ(bare.iconData(QStringLiteral("org.gnome.Nautilus")), std::nullopt);
    EXPECT_EQ(bare.dataCount(), 0);
}
