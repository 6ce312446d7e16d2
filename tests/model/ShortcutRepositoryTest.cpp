// The shortcut repository over a real store file, with the real icon cache behind it.
#include "model/ShortcutRepository.h"
#include "platform/log/LogStore.h"
#include "services/IconCache.h"

#include "QtPrinters.h"
#include "RepositoryFixture.h"

using namespace quorbi;

namespace {

// Gives each shortcut a new id. The menu comes last, so callers that want a menu but no
// application pass {} for the bundle identifier, which makes an empty optional.
std::shared_ptr<Shortcut> makeShortcut(const QString& name, std::int64_t ring, std::int64_t position,
                                       std::optional<QString> bundleIdentifier = std::nullopt,
                                       std::optional<QUuid> menuId = std::nullopt)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = name;
    values.bundleIdentifier = bundleIdentifier;
    values.ringIndex = ring;
    values.positionInRing = position;
    values.menuId = menuId;
    return Shortcut::create(values);
}

// Keeps the order of the input, so comparing the result with a list checks the sorting as well as
// the selection.
QStringList names(const std::vector<std::shared_ptr<Shortcut>>& shortcuts)
{
    QStringList out;
    for (const auto& shortcut : shortcuts)
        out << shortcut->name();
    return out;
}

// The cache has to stay declared above the repository: members are initialised in the order of
// declaration, and the repository's constructor is given the cache.
class ShortcutRepositoryTest : public RepositoryTest {
protected:
    IconCache icons;
    ShortcutRepository repository{context(), icons};
};

} // namespace

TEST_F(ShortcutRepositoryTest, ListsARingOfEveryMenuByPositionAndAllByRingThenPosition)
{
    const QUuid menuA = QUuid::createUuid();
    const QUuid menuB = QUuid::createUuid();
    // The names spell out menu, ring and position: "A1.3" is menu A, ring 1, position 3. They are
    // seeded out of order so that the expected lists depend on sorting.
    seed({makeShortcut("B1.2", 1, 2, {}, menuB), makeShortcut("A2.0", 2, 0, {}, menuA),
          makeShortcut("A1.3", 1, 3, {}, menuA), makeShortcut("A1.0", 1, 0, {}, menuA),
          makeShortcut("B1.1", 1, 1, {}, menuB)});

    // Ring 1 has shortcuts of both menus. They come out by positions 0, 1, 2 and 3, with the menu
    // playing no part in the choice or the order.
    EXPECT_EQ(names(repository.fetchShortcutsInRing(1)), (QStringList{"A1.0", "B1.1", "B1.2", "A1.3"}));
    EXPECT_EQ(names(repository.fetchShortcutsInRing(2)), QStringList{"A2.0"});
    EXPECT_TRUE(repository.fetchShortcutsInRing(3).empty());
    EXPECT_EQ(names(repository.fetchAllShortcuts()), (QStringList{"A1.0", "B1.1", "B1.2", "A1.3", "A2.0"}));

    // With the table out of reach both fetches return an empty list and log nothing, so the result
    // looks the same as for a ring or store without shortcuts.
    HiddenTable hidden(file(), QStringLiteral("ZSHORTCUT"));
    EXPECT_TRUE(repository.fetchShortcutsInRing(1).empty());
    EXPECT_TRUE(repository.fetchAllShortcuts().empty());
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(ShortcutRepositoryTest, SavingANewShortcutTwiceStoresItOnce)
{
    auto shortcut = makeShortcut("Files", 1, 0);
    EXPECT_TRUE(repository.save(shortcut));
    shortcut->setName(QStringLiteral("Files renamed"));
    // The object is already in the store from the first save, so this one must update its row and
    // not insert another.
    EXPECT_TRUE(repository.save(shortcut));

    EXPECT_EQ(file().rowCount(QStringLiteral("ZSHORTCUT")), 1);
    reopen();
    IconCache otherIcons;
    EXPECT_EQ(names(ShortcutRepository(context(), otherIcons).fetchAllShortcuts()), QStringList{"Files renamed"});
}

TEST_F(ShortcutRepositoryTest, ASuccessfulSaveForgetsExactlyTheIconOfItsApplication)
{
    // The expected lists follow the order of allKeys, because the keys that remain are collected
    // by walking that list.
    const struct {
        const char* name;
        std::optional<QString> bundleIdentifier;
        QStringList expectedKeysLeft;
    } cases[] = {
        {"application shortcut",
         QStringLiteral("com.apple.Safari"),
         {"bundle:com.apple.safari", "bundle:org.gnome.Nautilus", "com.apple.Safari"}},
        {"no application",
         std::nullopt,
         {"bundle:com.apple.Safari", "bundle:com.apple.safari", "bundle:org.gnome.Nautilus", "com.apple.Safari"}},
    };
    // Only "bundle:" followed by the exact identifier may be dropped. The other keys are near
    // misses: another letter case, another application, and the identifier without its prefix.
    const QStringList allKeys{"bundle:com.apple.Safari", "bundle:com.apple.safari", "bundle:org.gnome.Nautilus",
                              "com.apple.Safari"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the cache anew for each case, since the first case removes a key that the second
        // expects to find.
        for (const QString& key : allKeys)
            icons.setData(key, key.toUtf8());

        // A shortcut without an application has no key to drop, so in the second case all four
        // entries must remain.
        EXPECT_TRUE(repository.save(makeShortcut("Slot", 1, 0, c.bundleIdentifier)));

        QStringList left;
        for (const QString& key : allKeys) {
            if (icons.data(key))
                left << key;
        }
        EXPECT_EQ(left, c.expectedKeysLeft);
    }
}

TEST_F(ShortcutRepositoryTest, TheNextIconRequestAfterASaveRendersTheApplicationAgain)
{
    int renders = 0;
    // Numbers its results, "png 1" and then "png 2", so an icon served from the cache can be told
    // from one rendered again.
    icons.setApplicationIconRenderer([&](const QString&) {
        ++renders;
        return std::optional<QByteArray>(QByteArray("png ") + QByteArray::number(renders));
    });
    EXPECT_EQ(icons.iconData(QStringLiteral("org.gnome.Nautilus")), QByteArray("png 1"));
    // The same answer as before means that the cache replied and the renderer did not run a second
    // time.
    EXPECT_EQ(icons.iconData(QStringLiteral("org.gnome.Nautilus")), QByteArray("png 1"));

    // The save drops the cached icon but renders nothing itself; the count goes up to 2 only with
    // the request that follows.
    EXPECT_TRUE(repository.save(makeShortcut("Files", 1, 0, QStringLiteral("org.gnome.Nautilus"))));

    EXPECT_EQ(icons.iconData(QStringLiteral("org.gnome.Nautilus")), QByteArray("png 2"));
    EXPECT_EQ(renders, 2);
}

TEST_F(ShortcutRepositoryTest, AFailedSaveIsLoggedAndKeepsTheIcon)
{
    const struct {
        const char* name;
        // Run inside the loop, after the store has been reopened, so each case breaks a store that
        // was working until then.
        std::function<void()> breakStore;
    } failures[] = {
        {"writes refused", [this] { refuseWrites(QStringLiteral("ZSHORTCUT")); }},
        {"store opened read-only", [this] { reopenReadOnly(); }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        reopen();
        log::LogStore::shared().clear();
        failure.breakStore();
        IconCache cache;
        cache.setData(IconCache::applicationKey(QStringLiteral("com.apple.Safari")), "png");
        // Built after breakStore(), because the read-only case reopens the store and the
        // repository has to use the context that is current afterwards.
        ShortcutRepository failing(context(), cache);

        EXPECT_FALSE(failing.save(makeShortcut("Safari", 1, 0, QStringLiteral("com.apple.Safari"))));

        EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving shortcut: "}));
        EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error saving shortcut: "), log::LogLevel::Error));
        // The icon is dropped only after a successful save. Here the stored shortcut did not
        // change, so the cached entry stays.
        EXPECT_TRUE(cache.data(QStringLiteral("bundle:com.apple.Safari")));
        EXPECT_TRUE(context().hasChanges()); // still pending
        // Lifts the refusal set by the first case, so that the read-only case fails for its own
        // reason.
        allowWrites(QStringLiteral("ZSHORTCUT"));
    }
}

TEST_F(ShortcutRepositoryTest, DeletingOneShortcutLeavesTheIconCacheAlone)
{
    auto safari = makeShortcut("Safari", 1, 0, QStringLiteral("com.apple.Safari"));
    seed({safari, makeShortcut("Mail", 1, 1)});
    icons.setData(IconCache::applicationKey(QStringLiteral("com.apple.Safari")), "png");

    EXPECT_TRUE(repository.remove(safari));

    // Unlike save(), remove() does not touch the cached icon of the shortcut's application.
    EXPECT_TRUE(icons.data(QStringLiteral("bundle:com.apple.Safari")));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSHORTCUT")), 1);

    refuseWrites(QStringLiteral("ZSHORTCUT"));
    // Mail is the only shortcut left, so front() is that one. Its removal must fail and leave its
    // row in the file.
    EXPECT_FALSE(repository.remove(repository.fetchAllShortcuts().front()));
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error deleting shortcut: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error deleting shortcut: "), log::LogLevel::Error));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSHORTCUT")), 1);
}

TEST_F(ShortcutRepositoryTest, DeleteAllShortcutsDeletesEveryOne)
{
    // The second pass runs on the store emptied by the first: deleting nothing must also return
    // true and log nothing.
    for (int count : {3, 0}) {
        SCOPED_TRACE(count);
        // For a count of 3 the shortcuts go to rings 1, 2 and 1, so the deletion has to cover more
        // than one ring.
        for (int i = 0; i < count; ++i)
            seed({makeShortcut(QStringLiteral("s%1").arg(i), 1 + i % 2, i)});

        EXPECT_TRUE(repository.deleteAllShortcuts());

        EXPECT_EQ(file().rowCount(QStringLiteral("ZSHORTCUT")), 0);
        EXPECT_TRUE(databaseLog().isEmpty());
    }
}

TEST_F(ShortcutRepositoryTest, DeleteAllShortcutsReportsAFailureWhenTheShortcutsCannotBeRead)
{
    seed({makeShortcut("a", 1, 0), makeShortcut("b", 1, 1)});
    {
        HiddenTable hidden(file(), QStringLiteral("ZSHORTCUT"));
        // A plain fetch returns an empty list in this state. Deletion must not take that for an
        // empty store and report success, so it has to notice the read error itself.
        EXPECT_FALSE(repository.deleteAllShortcuts());
        // Nothing was marked for deletion, so a later save cannot remove the shortcuts after the
        // caller was told of a failure.
        EXPECT_FALSE(context().hasChanges());
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error deleting all shortcuts: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error deleting all shortcuts: "), log::LogLevel::Error));
    EXPECT_EQ(names(repository.fetchAllShortcuts()), (QStringList{"a", "b"}));
}

TEST_F(ShortcutRepositoryTest, AFailedDeleteAllIsLoggedAndWrittenByTheNextSave)
{
    seed({makeShortcut("a", 1, 0), makeShortcut("b", 1, 1)});
    {
        // The lock stops the write but not the reading, so the shortcuts are found and marked as
        // deleted before the save fails.
        WriteLock lock(file().path());
        EXPECT_FALSE(repository.deleteAllShortcuts()); // waits out the busy timeout once
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error deleting all shortcuts: "}));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSHORTCUT")), 2);
    // The file still has both rows, but the fetch leaves them out because their deletion is
    // pending in the context.
    EXPECT_TRUE(repository.fetchAllShortcuts().empty());

    // Saving one shortcut writes the whole context. The two pending deletions go out with the new
    // row, which leaves 2 - 2 + 1 = 1.
    EXPECT_TRUE(repository.save(makeShortcut("c", 2, 0)));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSHORTCUT")), 1);
}

TEST_F(ShortcutRepositoryTest, ListsTheKeyedShortcutsOfOneMenuAndOfNoMenuInStoreOrder)
{
    const QUuid menuA = QUuid::createUuid();
    const QUuid menuB = QUuid::createUuid();
    // Sets the key and passes the same shortcut on, so that it can be used directly inside the
    // seed list.
    const auto keyed = [](std::shared_ptr<Shortcut> shortcut, std::optional<QString> key) {
        shortcut->setHotkey(std::move(key));
        return shortcut;
    };
    seed({keyed(makeShortcut("A2.0 Q", 2, 0, {}, menuA), QStringLiteral("Q")),
          keyed(makeShortcut("B1.0 W", 1, 0, {}, menuB), QStringLiteral("W")),
          keyed(makeShortcut("A1.4 no key", 1, 4, {}, menuA), std::nullopt),
          keyed(makeShortcut("A1.2 empty key", 1, 2, {}, menuA), QString()),
          keyed(makeShortcut("none1.3 E", 1, 3), QStringLiteral("E")),
          keyed(makeShortcut("A1.1 R", 1, 1, {}, menuA), QStringLiteral("R"))});
    // Not saved yet: it counts as the store's own.
    context().insert(keyed(makeShortcut("A3.0 T", 3, 0, {}, menuA), QStringLiteral("T")));

    // With a menu given, its own shortcuts and those without a menu are listed; with std::nullopt,
    // those of all menus. An empty key still counts as a key, and only an absent one leaves a
    // shortcut out. Order is by ring, then position.
    const struct {
        std::optional<QUuid> menu;
        QStringList expected;
    } cases[] = {
        {menuA, {"A1.1 R", "A1.2 empty key", "none1.3 E", "A2.0 Q", "A3.0 T"}},
        {menuB, {"B1.0 W", "none1.3 E"}},
        {QUuid::createUuid(), {"none1.3 E"}},
        {std::nullopt, {"B1.0 W", "A1.1 R", "A1.2 empty key", "none1.3 E", "A2.0 Q", "A3.0 T"}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(names(repository.fetchKeyedShortcuts(entry.menu)), entry.expected)
            << (entry.menu ? entry.menu->toString().toStdString() : std::string("every menu"));
        // The interface's own filter over every shortcut gives the same list.
        EXPECT_EQ(names(repository.ShortcutRepositoryProtocol::fetchKeyedShortcuts(entry.menu)), entry.expected);
    }

    // A key given or taken and not yet saved counts as it stands, as it does for the
    // interface's own filter.
    for (const auto& shortcut : repository.fetchAllShortcuts()) {
        // Gains a key in memory only. At ring 1, position 4 it must now be listed after "none1.3
        // E" and before "A2.0 Q".
        if (shortcut->name() == QStringLiteral("A1.4 no key"))
            shortcut->setHotkey(QStringLiteral("K"));
        // Loses its key in memory only, so it must vanish from the list although its row still has
        // one.
        if (shortcut->name() == QStringLiteral("A1.1 R"))
            shortcut->setHotkey(std::nullopt);
    }
    EXPECT_EQ(names(repository.fetchKeyedShortcuts(menuA)),
              (QStringList{"A1.2 empty key", "none1.3 E", "A1.4 no key", "A2.0 Q", "A3.0 T"}));
    // The qualified name calls the interface's own version and bypasses the override, so the two
    // ways of filtering are compared on unsaved changes too.
    EXPECT_EQ(names(repository.ShortcutRepositoryProtocol::fetchKeyedShortcuts(menuA)),
              names(repository.fetchKeyedShortcuts(menuA)));
    // Discards the two key changes and the unsaved "A3.0 T", so no pending record is left to
    // affect the check on the hidden table.
    context().rollback();

    HiddenTable hidden(file(), QStringLiteral("ZSHORTCUT"));
    EXPECT_TRUE(repository.fetchKeyedShortcuts(menuA).empty());
}
