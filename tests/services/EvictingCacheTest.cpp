// The evicting cache: count and cost limits, least recently used first, and use from threads.
#include "services/EvictingCache.h"

#include <QString>
#include <QtConcurrent>

#include <gtest/gtest.h>

using quorbi::EvictingCache;

TEST(EvictingCache, ForgetsTheLeastRecentlyUsedEntryPastTheCountLimit)
{
    EvictingCache<QString, int> cache(3);
    cache.insert("a", 1);
    cache.insert("b", 2);
    cache.insert("c", 3);
    EXPECT_EQ(cache.object("a"), 1); // "a" is now the most recent
    cache.insert("d", 4);
    EXPECT_EQ(cache.object("b"), std::nullopt);
    EXPECT_EQ(cache.object("a"), 1);
    EXPECT_EQ(cache.object("d"), 4);
    EXPECT_EQ(cache.count(), 3u);

    cache.insert("a", 10); // replacing keeps one entry
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.object("a"), 10);
    cache.remove("a");
    cache.remove("never there");
    EXPECT_EQ(cache.count(), 2u);
}

TEST(EvictingCache, KeepsTheTotalCostWithinItsLimit)
{
    EvictingCache<QString, QByteArray> cache(100, 10);
    cache.insert("four", QByteArray(4, 'x'), 4);
    cache.insert("five", QByteArray(5, 'x'), 5);
    EXPECT_EQ(cache.totalCost(), 9u);
    cache.insert("three", QByteArray(3, 'x'), 3);
    EXPECT_EQ(cache.object("four"), std::nullopt) << "the oldest goes first";
    EXPECT_EQ(cache.totalCost(), 8u);
    cache.insert("huge", QByteArray(11, 'x'), 11);
    EXPECT_EQ(cache.object("huge"), std::nullopt) << "an entry above the limit on its own is not kept";
    EXPECT_EQ(cache.totalCost(), 8u);
}

TEST(EvictingCache, StaysConsistentUnderUseFromManyThreads)
{
    EvictingCache<int, int> cache(50, 500);
    QList<int> keys;
    for (int i = 0; i < 2000; ++i)
        keys << i;
    QtConcurrent::blockingMap(keys, [&](int key) {
        cache.insert(key % 120, key, static_cast<std::size_t>(key % 13));
        cache.object((key * 7) % 120);
        if (key % 5 == 0)
            cache.remove(key % 120);
    });
    EXPECT_LE(cache.count(), 50u);
    EXPECT_LE(cache.totalCost(), 500u);
}
