// First-run seeding over a real store: what each kind of store receives, that a store which
// cannot be read is left alone, and that a second seeding changes nothing.
#include "ServiceStoreFixture.h"
#include "StoreContents.h"

#include "QtPrinters.h"

#include "platform/log/LogStore.h"
#include "services/DataSeeder.h"

using namespace quorbi;

namespace {

// Seeds through the inherited context and repositories. The icon cache belongs to the base class
// and therefore exists before the seeder is built from it.
class DataSeederTest : public ServiceStoreTest {
protected:
    DataSeederTest()
        : seeder(iconCache)
    {
        // Only one bundle identifier has an icon here, so a single seeding shows both outcomes:
        // one shortcut with image bytes and the others with none.
        iconCache.setApplicationIconRenderer([](const QString& bundleIdentifier) -> std::optional<QByteArray> {
            if (bundleIdentifier == QStringLiteral("com.apple.Safari"))
                return QByteArray("browser icon");
            return std::nullopt;
        });
    }

    // Without menus the seeder gets a null repository. This overload would hide the base class's
    // seed, hence the using declaration after it.
    base::Result<void, store::StoreError> seed(bool withMenus = true)
    {
        return seeder.seedIfNeeded(context(), *ringRepository, withMenus ? menuRepository.get() : nullptr);
    }
    using ServiceStoreTest::seed;

    static std::shared_ptr<Menu> menu(const char* name, qint64 index, bool active)
    {
        return Menu::create({QUuid::createUuid(), name, index, active, std::nullopt});
    }
    static std::shared_ptr<Ring> ring(qint64 index, std::optional<QUuid> menuId = std::nullopt)
    {
        return Ring::create({QUuid::createUuid(), index, 150, 8, true, 0, false, menuId, 1.0, 1.0});
    }
    // No position or menu is set, so the summary shows such a shortcut at its default position, as
    // in "mine 1 0".
    static std::shared_ptr<Shortcut> shortcut(const char* name)
    {
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = name;
        values.ringIndex = 1;
        return Shortcut::create(values);
    }

    // name/ring/position/menu of every shortcut, by position.
    QStringList shortcutSummary()
    {
        QStringList lines;
        auto shortcuts = storecontents::all<Shortcut>(context());
        // The order in which the store returns records is not relied on. The default shortcuts
        // have distinct positions, so sorting by them gives one definite order.
        std::sort(shortcuts.begin(), shortcuts.end(),
                  [](const auto& a, const auto& b) { return a->positionInRing() < b->positionInRing(); });
        for (const auto& s : shortcuts)
            lines << QStringLiteral("%1 %2 %3").arg(s->name()).arg(s->ringIndex()).arg(s->positionInRing());
        return lines;
    }

    DataSeeder seeder;
};

// Written as shortcutSummary prints them: name, ring and position. All eight are in ring 1, at
// positions 0 to 7.
const QStringList defaultShortcuts{"Safari 1 0", "Finder 1 1",   "Mail 1 2",  "Calendar 1 3",
                                   "Notes 1 4",  "Messages 1 5", "Music 1 6", "Photos 1 7"};

} // namespace

TEST_F(DataSeederTest, AnEmptyStoreGetsTheMenuTheFirstRingTheShortcutsAndSettings)
{
    ASSERT_TRUE(seed().ok());
    // Reopening makes the checks read what was saved, not objects still held by the old context.
    reopen();

    const auto menus = storecontents::all<Menu>(context());
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->name(), QStringLiteral("Main Menu"));
    EXPECT_EQ(menus[0]->index(), 0);
    EXPECT_TRUE(menus[0]->isActive());
    const auto rings = storecontents::all<Ring>(context());
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->index(), 1);
    EXPECT_EQ(rings[0]->menuId(), menus[0]->id());
    EXPECT_EQ(shortcutSummary(), defaultShortcuts);
    for (const auto& s : storecontents::all<Shortcut>(context())) {
        EXPECT_EQ(s->menuId(), menus[0]->id());
        EXPECT_FALSE(s->isSystemAction());
        EXPECT_EQ(s->hotkey(), std::nullopt);
        EXPECT_EQ(s->appPath(), std::nullopt);
        EXPECT_EQ(s->iconData(), s->name() == "Safari" ? std::optional<QByteArray>("browser icon") : std::nullopt);
    }
    EXPECT_EQ(storecontents::all<AppSettings>(context()).size(), 1u);
    // Entry 3 is Calendar, whose bundle identifier cannot be derived from its name.
    EXPECT_EQ(DataSeeder::defaultShortcuts().at(3).bundleIdentifier, QStringLiteral("com.apple.iCal"));
}

// Menus, rings and shortcuts are judged separately: a kind that already has a record gets none
// added. New records join the active menu, and when no menu is active they belong to none, even
// though menus exist.
TEST_F(DataSeederTest, AStoreMissingSomethingGetsOnlyWhatItLacks)
{
    const struct {
        const char* what;
        // A function makes the records when the case runs, so each round inserts new objects into
        // the context then in use.
        std::function<std::vector<std::shared_ptr<store::ModelObject>>()> existing;
        std::size_t menus;
        std::size_t rings;
        QStringList shortcuts;
        bool activeMenuId; // the new records carry the active menu's id, else none
    } cases[] = {
        {"rings and menus but no shortcut",
         [] {
             return std::vector<std::shared_ptr<store::ModelObject>>{menu("Work", 0, true), ring(1), ring(2)};
         },
         1, 2, defaultShortcuts, true},
        {"shortcuts but no ring",
         [] {
             return std::vector<std::shared_ptr<store::ModelObject>>{menu("Work", 0, true), shortcut("mine")};
         },
         1,
         1,
         {"mine 1 0"},
         true},
        {"menus only", [] { return std::vector<std::shared_ptr<store::ModelObject>>{menu("Work", 0, true)}; }, 1, 1,
         defaultShortcuts, true},
        {"menus none of them active",
         [] {
             return std::vector<std::shared_ptr<store::ModelObject>>{menu("A", 0, false), menu("B", 1, false)};
         },
         2, 1, defaultShortcuts, false},
    };
    for (const auto& c : cases) {
        // The rows are deleted in the file, beneath the context. The reopening that follows drops
        // the objects the old context may still hold.
        for (const char* table : {"ZMENU", "ZRING", "ZSHORTCUT"})
            file().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        reopen();
        for (const auto& record : c.existing())
            ASSERT_TRUE(context().insert(record));
        ASSERT_TRUE(context().save().ok());
        const auto active = menuRepository->fetchActiveMenu();
        // The id is taken before seeding and kept as a value, so it can still be compared after
        // the store has been reopened.
        const std::optional<QUuid> expectedMenu = c.activeMenuId && active ? std::optional(active->id()) : std::nullopt;

        ASSERT_TRUE(seed().ok()) << c.what;
        reopen();

        EXPECT_EQ(storecontents::all<Menu>(context()).size(), c.menus) << c.what;
        EXPECT_EQ(storecontents::all<Ring>(context()).size(), c.rings) << c.what;
        EXPECT_EQ(shortcutSummary(), c.shortcuts) << c.what;
        for (const auto& s : storecontents::all<Shortcut>(context())) {
            // The shortcut named mine was there before and has no menu. Seeding must not adopt it,
            // so only the new ones are compared.
            if (s->name() != "mine") {
                EXPECT_EQ(s->menuId(), expectedMenu) << c.what;
            }
        }
        for (const auto& r : storecontents::all<Ring>(context())) {
            // A total of one ring means it was seeded, since the only case that brings its own
            // rings brings two. Those have no menu and are left out.
            if (c.rings == 1) {
                EXPECT_EQ(r->menuId(), expectedMenu) << c.what;
            }
        }
    }
}

// A null repository means that no menu is created and none is looked up, so the shortcuts are
// seeded without a menu id.
TEST_F(DataSeederTest, WithoutAMenuRepositoryTheRecordsBelongToNoMenu)
{
    ASSERT_TRUE(seed(false).ok());

    EXPECT_TRUE(storecontents::all<Menu>(context()).empty());
    for (const auto& s : storecontents::all<Shortcut>(context()))
        EXPECT_EQ(s->menuId(), std::nullopt);
}

// A second settings record would show in the count, and a reset of the existing one would show in
// the two changed values.
TEST_F(DataSeederTest, AnExistingSettingsRecordIsKeptAsItIs)
{
    auto settings = settingsRepository->getSettings();
    settings->setTheme(QStringLiteral("dark"));
    settings->setLaunchKeyBadgeColor(QStringLiteral("red"));
    ASSERT_TRUE(context().save().ok());

    ASSERT_TRUE(seed().ok());
    reopen();

    const auto all = storecontents::all<AppSettings>(context());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->theme(), QStringLiteral("dark"));
    EXPECT_EQ(all[0]->launchKeyBadgeColor(), QStringLiteral("red"));
}

// A failed read must not pass for an empty store, or defaults would be added beside the user's
// records. The seeder reports success, inserts nothing and logs one error, whichever of the three
// tables is unreadable.
TEST_F(DataSeederTest, AStoreThatCannotBeReadIsLeftAlone)
{
    for (const char* table : {"ZRING", "ZSHORTCUT", "ZMENU"}) {
        log::LogStore::shared().clear();
        {
            // The inner scope brings the table back before the checks below read the store.
            HiddenStoreTable hidden(file(), QString::fromLatin1(table));
            EXPECT_TRUE(seed().ok()) << table;
        }
        // Nothing may be left pending in the context, since a later save would write it.
        EXPECT_FALSE(context().hasChanges()) << table;
        EXPECT_TRUE(storecontents::lines(context()).isEmpty()) << table;
        const QStringList log = loggedWithLevel("database");
        ASSERT_EQ(log.size(), 1) << table;
        EXPECT_TRUE(
            log[0].startsWith("error: Seed check failed to read existing data; skipping seed to protect user data: "))
            << table;
    }
}

// The second run uses the same context as the first. The contents are compared after reopening, so
// a duplicate saved by the second run would show as well.
TEST_F(DataSeederTest, ASecondSeedingChangesNothing)
{
    ASSERT_TRUE(seed().ok());
    const QStringList after = storecontents::lines(context(), true);

    ASSERT_TRUE(seed().ok());
    reopen();

    EXPECT_EQ(storecontents::lines(context(), true), after);
    EXPECT_EQ(storecontents::all<AppSettings>(context()).size(), 1u);
}

TEST_F(DataSeederTest, AFailedSaveIsPassedOn)
{
    // A menu and a ring without shortcuts leave the seeder something to write, so it has to reach
    // the save that is meant to fail.
    ASSERT_TRUE(context().insert(menu("Work", 0, true)));
    ASSERT_TRUE(context().insert(ring(1)));
    ASSERT_TRUE(context().save().ok());

    // Taken only after the setup is saved, because that save needs the file as well. The lock
    // lasts until the test ends and so covers the seeding.
    ExclusiveLock lock(file().path());
    const auto seeded = seed();

    ASSERT_FALSE(seeded.ok());
    EXPECT_EQ(seeded.error().kind, store::StoreError::Kind::SaveFailed);
}
