// The ring repository over a real store file.
#include "model/RingRepository.h"
#include "model/Menu.h"
#include "model/SettingsRepository.h"
#include "platform/log/LogStore.h"

#include "QtPrinters.h"
#include "RepositoryFixture.h"

using namespace quorbi;

namespace {

// The defaults describe a visible ring 1 that was not auto-created, and a test names only what
// differs. Designated initializers must follow the declaration order, so moving a field here
// breaks calls such as {.index = 2, .spacing = std::nullopt, .isAutoCreated = true}.
struct RingValues {
    std::int64_t index = 1;
    double radius = 150.0;
    std::int64_t maxCapacity = 8;
    double startAngle = 0.0;
    std::optional<double> spacing = 1.0;
    std::optional<bool> isAutoCreated = false;
    std::optional<QUuid> menuId = std::nullopt;
    bool isVisible = true;
    std::optional<double> scale = 1.0;
};

std::shared_ptr<Ring> makeRing(const RingValues& values)
{
    return Ring::create({.id = QUuid::createUuid(),
                         .index = values.index,
                         .radius = values.radius,
                         .maxCapacity = values.maxCapacity,
                         .isVisible = values.isVisible,
                         .startAngle = values.startAngle,
                         .isAutoCreated = values.isAutoCreated,
                         .menuId = values.menuId,
                         .spacing = values.spacing,
                         .scale = values.scale});
}

std::shared_ptr<Menu> makeMenu(const QString& name, std::int64_t index, bool active)
{
    return Menu::create({.id = QUuid::createUuid(), .name = name, .index = index, .isActive = active, .hotkey = {}});
}

// Comparing the resulting list checks the number of rings and their order in one step.
std::vector<std::int64_t> indices(const std::vector<std::shared_ptr<Ring>>& rings)
{
    std::vector<std::int64_t> out;
    for (const auto& ring : rings)
        out.push_back(ring->index());
    return out;
}

// The base class opens the store before these members are built, and settings comes first because
// repository takes its address. Both are tied to the context of that first opening, which is why
// tests that call reopen() build a new RingRepository(context()) afterwards.
class RingRepositoryTest : public RepositoryTest {
protected:
    SettingsRepository settings{context()};
    RingRepository repository{context(), &settings};
};

} // namespace

TEST_F(RingRepositoryTest, ListsEveryRingOfEveryMenuAndKindByIndex)
{
    seed({makeRing({.index = 3, .menuId = QUuid::createUuid()}), makeRing({.index = 1}),
          makeRing({.index = 2, .isAutoCreated = true}), makeRing({.index = 1, .isVisible = false})});
    // Two rings share index 1, one of them hidden and the other without a menu. Neither is
    // dropped, so the list is neither filtered nor reduced to one ring per index.
    EXPECT_EQ(indices(repository.fetchRings()), (std::vector<std::int64_t>{1, 1, 2, 3}));

    HiddenTable hidden(file(), QStringLiteral("ZRING"));
    // A failed read looks just like an empty store here, with no log line to tell them apart. The
    // methods that write have to notice the difference, as the tests with a hidden table below
    // check.
    EXPECT_TRUE(repository.fetchRings().empty());
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(RingRepositoryTest, SavingAStoredRingWritesItsEditsOnce)
{
    auto ring = makeRing({.index = 1});
    EXPECT_TRUE(repository.save(ring));
    ring->setRadius(175.0);
    // The second save gets the same object, now stored, and must update its row instead of adding
    // another. Key 1 below is that of the first ring in a new file.
    EXPECT_TRUE(repository.save(ring));

    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 1);
    EXPECT_EQ(file().value(QStringLiteral("ZRING"), QStringLiteral("ZRADIUS"), 1), QVariant(175.0));
}

// Each round breaks the store in one way, expects a failed save and a failed deletion, and then
// checks that neither reached the file. An entry without breakStore stands for the write lock. The
// read-only entry needs no repair because the reopen() at the end of the round makes the store
// writable again.
TEST_F(RingRepositoryTest, AFailedSaveOrDeleteIsLogged)
{
    const struct {
        const char* name;
        std::function<void()> breakStore;
        std::function<void()> repair;
    } failures[] = {
        {"writes refused", [this] { refuseWrites(QStringLiteral("ZRING")); },
         [this] { allowWrites(QStringLiteral("ZRING")); }},
        {"store opened read-only", [this] { reopenReadOnly(); }, nullptr},
        {"write lock held elsewhere", nullptr, nullptr}, // the lock is taken below
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        reopen();
        auto stored = makeRing({.index = 1});
        seed({stored});
        // Cleared after seeding and before the failures, so that the log holds exactly the two
        // lines expected below.
        log::LogStore::shared().clear();
        if (failure.breakStore)
            failure.breakStore();
        std::unique_ptr<WriteLock> lock;
        // The lock can be taken only now: reopening and seeding above need to write.
        if (!failure.breakStore)
            lock = std::make_unique<WriteLock>(file().path());
        // Built after breakStore, because reopenReadOnly() has replaced the context by then.
        RingRepository failing(context());

        EXPECT_FALSE(failing.save(makeRing({.index = 2})));
        // The rings are listed by index, so front() is the stored ring 1 even if the unsaved ring
        // 2 is listed too.
        EXPECT_FALSE(failing.remove(failing.fetchRings().front()));

        EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving ring: ", "⚠️ Error deleting ring: "}));
        EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error saving ring: "), log::LogLevel::Error));
        EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error deleting ring: "), log::LogLevel::Error));
        lock.reset();
        if (failure.repair)
            failure.repair();
        // Reopening discards what the failing context still had pending. The file then shows ring
        // 1 alone: ring 2 was not added and ring 1 was not deleted.
        reopen();
        EXPECT_EQ(indices(RingRepository(context()).fetchRings()), std::vector<std::int64_t>{1});
        // This proves that writing works again and also empties the table, so the next round can
        // seed its own ring 1.
        EXPECT_TRUE(RingRepository(context()).remove(RingRepository(context()).fetchRings().front()));
    }
}

TEST_F(RingRepositoryTest, EnsureDefaultRingBuildsRingOneFromTheRingOneSettings)
{
    // The expected values show the fallback for each attribute that the settings lack: radius 150,
    // capacity 8, visible, start angle 0, spacing 1 and scale 1. With only a radius of 200 set,
    // the other five still come from the fallback.
    const struct {
        const char* name;
        bool withSettingsRepository;
        std::function<void(AppSettings&)> setUp;
        double radius;
        std::int64_t capacity;
        bool visible;
        double startAngle;
        double spacing;
        double scale;
    } cases[] = {
        {"no copy of ring 1", true, [](AppSettings&) {}, 150.0, 8, true, 0.0, 1.0, 1.0},
        {"only a radius", true, [](AppSettings& s) { s.setRing1Radius(200.0); }, 200.0, 8, true, 0.0, 1.0, 1.0},
        {"every attribute", true,
         [](AppSettings& s) {
             s.setRing1Radius(180.0);
             s.setRing1MaxCapacity(6);
             s.setRing1IsVisible(false);
             s.setRing1StartAngle(30.0);
             s.setRing1Spacing(1.4);
             s.setRing1Scale(0.8);
         },
         180.0, 6, false, 30.0, 1.4, 0.8},
        {"no settings repository", false, [](AppSettings& s) { s.setRing1Radius(200.0); }, 150.0, 8, true, 0.0, 1.0,
         1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The removals are not saved on the spot. They go out with a later save of the same
        // context, which is why the row count of 1 below covers the new ring alone.
        for (const auto& ring : repository.fetchRings())
            context().remove(ring);
        auto record = settings.getSettings();
        // All the cases share one settings record. Without this, the radius of 200 from the second
        // case would still be there for the next one, and so on.
        for (const auto* attribute :
             {"ring1Radius", "ring1MaxCapacity", "ring1IsVisible", "ring1StartAngle", "ring1Spacing", "ring1Scale"})
            record->setValue(QString::fromLatin1(attribute), store::StoreValue());
        c.setUp(*record);
        EXPECT_TRUE(settings.saveSettings());
        // Given a null settings repository, the ring must ignore the radius of 200 stored in the
        // settings and use 150.
        RingRepository creating(context(), c.withSettingsRepository ? &settings : nullptr);
        const QUuid menuId = QUuid::createUuid();

        EXPECT_TRUE(creating.ensureDefaultRing(menuId));

        ASSERT_EQ(file().rowCount(QStringLiteral("ZRING")), 1);
        const auto ring = creating.fetchRings().front();
        EXPECT_EQ(ring->index(), 1);
        EXPECT_EQ(ring->radius(), c.radius);
        EXPECT_EQ(ring->maxCapacity(), c.capacity);
        EXPECT_EQ(ring->isVisible(), c.visible);
        EXPECT_EQ(ring->startAngle(), c.startAngle);
        EXPECT_EQ(ring->spacing(), c.spacing);
        EXPECT_EQ(ring->scale(), c.scale);
        EXPECT_EQ(ring->menuId(), menuId);
        // Stored as false, not left empty.
        const auto pk = *ring->primaryKey();
        EXPECT_EQ(file().value(QStringLiteral("ZRING"), QStringLiteral("ZISAUTOCREATED"), pk), QVariant(qlonglong(0)));
    }
}

TEST_F(RingRepositoryTest, EnsureDefaultRingWithoutAMenuLeavesTheMenuEmpty)
{
    // Having no menu is not an error: the ring is made all the same and its menu stays without a
    // value.
    EXPECT_TRUE(repository.ensureDefaultRing(std::nullopt));
    ASSERT_EQ(repository.fetchRings().size(), 1u);
    EXPECT_EQ(repository.fetchRings().front()->menuId(), std::nullopt);
}

TEST_F(RingRepositoryTest, EnsureDefaultRingWritesNothingWhenAnyRingExistsOrTheRingsCannotBeRead)
{
    // The only ring is hidden, has index 2 and belongs to another menu than the one asked for. It
    // still counts, so the call succeeds without adding a ring 1.
    seed({makeRing({.index = 2, .menuId = QUuid::createUuid(), .isVisible = false})});
    EXPECT_TRUE(repository.ensureDefaultRing(QUuid::createUuid()));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 1);
    EXPECT_TRUE(databaseLog().isEmpty());

    {
        HiddenTable hidden(file(), QStringLiteral("ZRING"));
        // An unreadable table must not be taken for an empty one, or a default ring would be added
        // beside the stored ring 2. The context has to stay without changes too, since a pending
        // ring would be written by the next save.
        EXPECT_FALSE(repository.ensureDefaultRing(QUuid::createUuid()));
        EXPECT_FALSE(context().hasChanges());
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving ring: "}));
    EXPECT_EQ(indices(repository.fetchRings()), std::vector<std::int64_t>{2});
}

// Only an explicit true marks a ring for deletion. Of the four, rings 3 and 4 go, hidden or not,
// while ring 1, whose flag has no value, is kept like ring 2, whose flag is false.
TEST_F(RingRepositoryTest, DeleteAutoCreatedRingsKeepsTheUsersRings)
{
    seed({makeRing({.index = 1, .isAutoCreated = std::nullopt}), makeRing({.index = 2, .isAutoCreated = false}),
          makeRing({.index = 3, .isAutoCreated = true, .isVisible = false}),
          makeRing({.index = 4, .isAutoCreated = true})});

    EXPECT_TRUE(repository.deleteAutoCreatedRings());
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 2);
    EXPECT_EQ(indices(repository.fetchRings()), (std::vector<std::int64_t>{1, 2}));

    EXPECT_TRUE(repository.deleteAutoCreatedRings()); // nothing left to delete: still one save
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(RingRepositoryTest, DeleteAutoCreatedRingsReportsAFailureWhenTheRingsCannotBeRead)
{
    seed({makeRing({.index = 1}), makeRing({.index = 2, .isAutoCreated = true})});
    {
        HiddenTable hidden(file(), QStringLiteral("ZRING"));
        EXPECT_FALSE(repository.deleteAutoCreatedRings());
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error deleting auto-created rings: "}));
    // Counted after the block, when the table has its own name again.
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 2);

    refuseWrites(QStringLiteral("ZRING"));
    EXPECT_FALSE(repository.deleteAutoCreatedRings());
    // The log was not cleared in between, so it holds one line for the failed read and one for the
    // refused deletion.
    EXPECT_TRUE(logStartsWith(
        databaseLog(), {"⚠️ Error deleting auto-created rings: ", "⚠️ Error deleting auto-created rings: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error deleting auto-created rings: "), log::LogLevel::Error));
}

TEST_F(RingRepositoryTest, BackfillGivesRingsWithoutSpacingASpacingAndLeavesTheOthers)
{
    auto lacking1 = makeRing({.index = 1, .spacing = std::nullopt});
    auto lacking2 = makeRing({.index = 2, .spacing = std::nullopt, .isAutoCreated = true});
    auto spaced = makeRing({.index = 3, .spacing = 0.6});
    const store::StoreDate old{100.0};
    // All three rings start with the same old date, so a newer one afterwards shows which rings
    // the backfill touched.
    for (const auto& ring : {lacking1, lacking2, spaced})
        ring->setUpdatedAt(old);
    seed({lacking1, lacking2, spaced});

    EXPECT_TRUE(repository.backfillRingSpacing());
    // The test holds the very objects that the context works on, so the new spacing can be seen
    // without fetching again.
    EXPECT_EQ(lacking1->spacing(), 1.0);
    EXPECT_EQ(lacking2->spacing(), 1.0);
    EXPECT_GT(lacking1->updatedAt(), old);
    EXPECT_EQ(spaced->spacing(), 0.6);
    EXPECT_EQ(spaced->updatedAt(), old);
    EXPECT_FALSE(context().hasChanges());

    EXPECT_TRUE(repository.backfillRingSpacing()); // every ring has a spacing now: nothing to save

    reopen();
    for (const auto& ring : RingRepository(context()).fetchRings())
        EXPECT_TRUE(ring->spacing().has_value());
}

// The two failures differ in what they leave behind. If the save is refused, the spacing of 1.0 is
// already set on the ring and stays pending; if the rings cannot be read, nothing was changed.
TEST_F(RingRepositoryTest, AFailedBackfillIsLogged)
{
    const struct {
        const char* name;
        bool unreadable; // else the save is refused
        bool leavesChangePending;
    } failures[] = {
        {"the save fails", false, true},
        {"the rings cannot be read", true, false},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        reopen();
        RingRepository backfilling(context());
        // Clears the ring of the round before; seed() saves this removal together with the new
        // ring.
        for (const auto& ring : backfilling.fetchRings())
            context().remove(ring);
        auto lacking = makeRing({.index = 1, .spacing = std::nullopt});
        seed({lacking});
        const qint64 pk = *lacking->primaryKey();
        log::LogStore::shared().clear();

        {
            // Declared outside the if so that the table stays hidden during the backfill and is
            // back before the file is read below.
            std::unique_ptr<HiddenTable> hidden;
            if (failure.unreadable)
                hidden = std::make_unique<HiddenTable>(file(), QStringLiteral("ZRING"));
            else
                refuseWrites(QStringLiteral("ZRING"));
            EXPECT_FALSE(backfilling.backfillRingSpacing());
        }
        // Also called in the round that set no triggers, which is harmless because allowWrites()
        // drops them only if they exist.
        allowWrites(QStringLiteral("ZRING"));

        EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error backfilling ring spacing: "}));
        EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error backfilling ring spacing: "), log::LogLevel::Error));
        EXPECT_EQ(context().hasChanges(), failure.leavesChangePending);
        EXPECT_EQ(file().value(QStringLiteral("ZRING"), QStringLiteral("ZSPACING"), pk), QVariant());

        // A pending spacing is written by the next save of the context.
        ASSERT_TRUE(context().save().ok());
        EXPECT_EQ(file().value(QStringLiteral("ZRING"), QStringLiteral("ZSPACING"), pk),
                  failure.leavesChangePending ? QVariant(1.0) : QVariant());
    }
}

TEST_F(RingRepositoryTest, AFailedSaveOfTheDefaultRingIsLoggedAndLeftPending)
{
    settings.getSettings();
    refuseWrites(QStringLiteral("ZRING"));
    const QUuid menuId = QUuid::createUuid();

    EXPECT_FALSE(repository.ensureDefaultRing(menuId));

    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving ring: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error saving ring: "), log::LogLevel::Error));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 0);
    // Fetching includes records that are inserted but not yet saved, so the ring shows up here
    // although the table has no rows.
    const auto pending = repository.fetchRings();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->menuId(), menuId);

    allowWrites(QStringLiteral("ZRING"));
    EXPECT_TRUE(repository.ensureDefaultRing(menuId)); // the pending ring counts: no second ring 1
    // The ring is already in the context, so saving it again writes that one record and not a
    // copy.
    EXPECT_TRUE(repository.save(pending[0]));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 1);
}

TEST_F(RingRepositoryTest, ResetRingsReplacesEveryRingByOneNewRingOne)
{
    auto record = settings.getSettings();
    record->setRing1Radius(180.0);
    record->setRing1MaxCapacity(10);
    EXPECT_TRUE(settings.saveSettings());
    const QUuid oldMenu = QUuid::createUuid();
    // The third ring has no menu and is auto-created, so the reset has to reach beyond one menu
    // and one kind of ring.
    seed({makeRing({.index = 1, .menuId = oldMenu}), makeRing({.index = 2, .menuId = oldMenu}),
          makeRing({.index = 3, .isAutoCreated = true})});

    EXPECT_TRUE(repository.resetRings());

    reopen();
    const auto rings = RingRepository(context()).fetchRings();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->index(), 1);
    EXPECT_EQ(rings[0]->menuId(), std::nullopt); // no menus in this store
    EXPECT_EQ(rings[0]->radius(), 180.0);
    EXPECT_EQ(rings[0]->maxCapacity(), 10);
    // False rather than true, so deleteAutoCreatedRings() would leave this ring alone.
    EXPECT_EQ(rings[0]->isAutoCreated(), false);
}

// The numbers in the table are menu indices: 1 is "Second", 0 is "First", and -1 makes neither
// active. In the second case the new ring must go to "First" although "Second" was listed first
// when seeding.
TEST_F(RingRepositoryTest, ResetRingsGivesTheNewRingOneToAMenuWhenMenusExist)
{
    const struct {
        const char* name;
        int activeMenu; // -1: none
        int expectedMenu;
    } cases[] = {
        {"the active menu", 1, 1},
        {"no active menu: the first one", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The menus of the case before are removed and saved first, or its active "Second" would
        // still be there when no menu is meant to be active. Its one ring is left in place, and
        // resetRings() has to remove that as well.
        const auto menus = context().fetch<Menu>();
        for (const auto& menu : menus.value())
            context().remove(menu);
        ASSERT_TRUE(context().save().ok());
        // Stored out of order, so "first" has to mean the lowest index.
        auto second = makeMenu("Second", 1, c.activeMenu == 1);
        auto first = makeMenu("First", 0, c.activeMenu == 0);
        seed({second, first, makeRing({.index = 1, .menuId = first->id()}),
              makeRing({.index = 1, .menuId = second->id()}), makeRing({.index = 2, .menuId = second->id()})});

        EXPECT_TRUE(repository.resetRings());

        const auto rings = repository.fetchRings();
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0]->index(), 1);
        EXPECT_EQ(rings[0]->menuId(), (c.expectedMenu == 0 ? first : second)->id());
    }
}

// Both reads must succeed before any ring is deleted. With ZMENU hidden the rings themselves can
// be read, yet both have to survive and no deletion may stay pending in the context.
TEST_F(RingRepositoryTest, ResetRingsWritesNothingWhenTheRingsOrMenusCannotBeRead)
{
    seed({makeRing({.index = 1}), makeRing({.index = 2})});
    for (const char* table : {"ZRING", "ZMENU"}) {
        SCOPED_TRACE(table);
        log::LogStore::shared().clear();
        {
            HiddenTable hidden(file(), QString::fromLatin1(table));
            EXPECT_FALSE(repository.resetRings());
            EXPECT_FALSE(context().hasChanges());
        }
        EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error deleting ring: "}));
        EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 2);
    }
}

// Each deletion is saved on its own, followed by a save of the new ring. Ring 1 is deleted, ring 2
// is refused by the trigger, and the saves for ring 3 and the new ring carry that refused deletion
// along and fail too. That gives two deletion errors and one saving error.
TEST_F(RingRepositoryTest, ResetRingsGoesOnAfterAFailedDeletionAndTheNextSaveWritesEverything)
{
    settings.getSettings();
    seed({makeRing({.index = 1}), makeRing({.index = 2}), makeRing({.index = 3})});
    file().execute(QStringLiteral("CREATE TRIGGER refuse_ring_2 BEFORE DELETE ON ZRING WHEN old.ZINDEX = 2 BEGIN "
                                  "SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_FALSE(repository.resetRings());

    // Ring 1 went; ring 2's deletion failed and, still pending, took the later saves down too.
    EXPECT_TRUE(logStartsWith(
        databaseLog(), {"⚠️ Error deleting ring: ", "⚠️ Error deleting ring: ", "⚠️ Error saving ring: "}));
    // Rings with a pending deletion are no longer listed, so the context shows only the new ring
    // while the file still has rings 2 and 3.
    const auto seen = repository.fetchRings();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0]->primaryKey().has_value()); // the new ring 1, not yet stored
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 2);

    file().execute(QStringLiteral("DROP TRIGGER refuse_ring_2"));
    // Saving one ring saves the whole context: with the trigger gone, the deletions of rings 2 and
    // 3 are written along with the new ring.
    EXPECT_TRUE(repository.save(seen[0]));
    reopen();
    const auto rings = RingRepository(context()).fetchRings();
    ASSERT_EQ(rings.size(), 1u);
    // Indices would not prove much, since the old ring 1 had the same one; the id shows that the
    // new ring is the one that was stored.
    EXPECT_EQ(rings[0]->id(), seen[0]->id());
}
