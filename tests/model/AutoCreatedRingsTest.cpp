// Rings made for the running-apps filter, over a real store file.
#include "model/RingRepository.h"

#include "QtPrinters.h"
#include "RepositoryFixture.h"

#include <cmath>
#include <ostream>

using namespace quorbi;

namespace {

// A ring as these tests describe one: where it is and what new rings copy from it.
struct Shape {
    // Apart from the spacing, the defaults are those of the ring 1 that is made when there is
    // nothing to copy.
    std::int64_t index = 1;
    double radius = 150.0;
    std::int64_t capacity = 8;
    double startAngle = 0.0;
    std::optional<double> spacing = std::nullopt;

    // Radii evenly spaced in thirds are not exact in binary; a thousandth of a point is no visible difference.
    friend bool operator==(const Shape& a, const Shape& b)
    {
        // Only the radius gets a tolerance. An absent spacing equals only another absent one, so a
        // ring without spacing never passes for one with 1.0.
        return a.index == b.index && std::abs(a.radius - b.radius) < 1e-3 && a.capacity == b.capacity
            && a.startAngle == b.startAngle && a.spacing == b.spacing;
    }
    friend void PrintTo(const Shape& s, std::ostream* os)
    {
        *os << "{ring " << s.index << " r=" << s.radius << " cap=" << s.capacity << " angle=" << s.startAngle
            << " spacing=" << (s.spacing ? std::to_string(*s.spacing) : std::string("nil")) << "}";
    }
};

struct Stored {
    Shape shape;
    // Three states: false for a ring of the user, true for one made automatically, and no value
    // for a ring that does not say, which is treated as the user's.
    std::optional<bool> isAutoCreated = false;
    std::optional<QUuid> menuId = std::nullopt;
    bool isVisible = true;
};

// The scale of 0.5 marks a ring as put there by the test. createdRings() looks for 1.0 and so can
// tell a new ring from an auto-created one that was stored beforehand.
std::shared_ptr<Ring> makeRing(const Stored& stored)
{
    return Ring::create({.id = QUuid::createUuid(),
                         .index = stored.shape.index,
                         .radius = stored.shape.radius,
                         .maxCapacity = stored.shape.capacity,
                         .isVisible = stored.isVisible,
                         .startAngle = stored.shape.startAngle,
                         .isAutoCreated = stored.isAutoCreated,
                         .menuId = stored.menuId,
                         .spacing = stored.shape.spacing,
                         .scale = 0.5});
}

Shape shapeOf(const Ring& ring)
{
    return {ring.index(), ring.radius(), ring.maxCapacity(), ring.startAngle(), ring.spacing()};
}

class AutoCreatedRingsTest : public RepositoryTest {
protected:
    // The rings the last call created, read back from the file, by index.
    std::vector<std::shared_ptr<Ring>> createdRings()
    {
        // Reopening first means that the rings come from the file and not from objects still held
        // in memory.
        reopen();
        std::vector<std::shared_ptr<Ring>> created;
        for (const auto& ring : RingRepository(context()).fetchRings()) {
            if (ring->isAutoCreated() == true && ring->scale() == 1.0)
                created.push_back(ring);
        }
        return created;
    }

    RingRepository repository{context()};
};

const QUuid otherMenu = QUuid::createUuid();

} // namespace

TEST_F(AutoCreatedRingsTest, NewRingsContinueTheUsersRingsOutwards)
{
    const QUuid menuA = QUuid::createUuid();
    // The step outwards is the gap between the last two user rings: 230 and 300 give 70, so rings
    // 4 and 5 lie at 370 and 440. With ring 1 alone it is 70 times the spacing, so 0.5 gives 35
    // and radii of 185 and 220. A step that is zero or negative becomes 70. Where counting inwards
    // would reach the ring before, the room is divided: 220 at ring 2 and 300 at ring 5 leave 80
    // for three steps.
    const struct {
        const char* name;
        std::vector<Stored> stored;
        // The highest index that must exist, not the number of rings to add: with ring 1 stored, 3
        // adds two rings.
        std::int64_t wanted;
        // Only the rings that are added, in order of index.
        std::vector<Shape> expected;
    } cases[] = {
        {"no rings at all", {}, 3, {{1, 150.0, 8, 0.0, 1.0}, {2, 220.0, 12, 0.0, 1.0}, {3, 290.0, 12, 0.0, 1.0}}},
        {"only ring 1, no spacing",
         {{{1, 150.0, 8, 0.0, std::nullopt}}},
         3,
         {{2, 220.0, 8, 0.0, 1.0}, {3, 290.0, 8, 0.0, 1.0}}},
        {"only ring 1 with spacing 0.5",
         {{{1, 150.0, 8, 0.0, 0.5}}},
         3,
         {{2, 185.0, 8, 0.0, 0.5}, {3, 220.0, 8, 0.0, 0.5}}},
        {"rings 1 to 3: the step of the last two, ring 3 as template",
         {{{1, 150.0, 8, 0.0, 1.0}}, {{2, 230.0, 9, 5.0, 1.1}}, {{3, 300.0, 10, 15.0, 0.9}}},
         5,
         {{4, 370.0, 10, 15.0, 0.9}, {5, 440.0, 10, 15.0, 0.9}}},
        {"a shrinking last step falls back to 70",
         {{{1, 150.0, 8, 0.0, 1.0}}, {{2, 140.0, 6, 10.0, 1.0}}},
         3,
         {{3, 210.0, 6, 10.0, 1.0}}},
        {"only ring 3: ring 1 made fresh, ring 3 the template",
         {{{3, 300.0, 6, 30.0, 1.2}}},
         4,
         {{1, 150.0, 8, 0.0, 1.0}, {2, 230.0, 6, 30.0, 1.2}, {4, 370.0, 6, 30.0, 1.2}}},
        {"rings 1 and 2 of equal radius step by 70",
         {{{1, 150.0, 8, 0.0, 1.0}}, {{2, 150.0, 8, 0.0, 1.0}}},
         3,
         {{3, 220.0, 8, 0.0, 1.0}}},
        {"the user rings of every menu together",
         {{{1, 150.0, 8, 0.0, 1.0}, false, menuA}, {{2, 250.0, 7, 0.0, 1.0}, std::nullopt, otherMenu}},
         3,
         {{3, 350.0, 7, 0.0, 1.0}}},
        {"a ring of no kind counts as the user's",
         {{{1, 150.0, 8, 0.0, 0.5}, std::nullopt}},
         2,
         {{2, 185.0, 8, 0.0, 0.5}}},
        {"an earlier auto-created ring occupies its index and is not a template",
         {{{1, 150.0, 8, 0.0, 1.0}}, {{2, 200.0, 40, 90.0, 3.0}, true}},
         3,
         {{3, 290.0, 8, 0.0, 1.0}}},
        {"a hidden ring of another menu occupies its index",
         {{{2, 260.0, 8, 0.0, 1.0}, false, otherMenu, false}},
         2,
         {{1, 150.0, 8, 0.0, 1.0}}},
        // A step that is not positive would put the new ring on or inside the one before it.
        {"ring 1 with spacing 0 still steps outwards",
         {{{1, 150.0, 8, 0.0, 0.0}}},
         3,
         {{2, 220.0, 8, 0.0, 0.0}, {3, 290.0, 8, 0.0, 0.0}}},
        {"ring 1 with a negative spacing still steps outwards",
         {{{1, 150.0, 8, 0.0, -1.0}}},
         3,
         {{2, 220.0, 8, 0.0, -1.0}, {3, 290.0, 8, 0.0, -1.0}}},
        // Counting back from a template further out can land on or inside the ring before; the
        // gap is then shared evenly between the rings on either side.
        {"gaps below the template share the room between rings 2 and 5",
         {{{2, 220.0, 8, 0.0, 1.0}}, {{5, 430.0, 9, 0.0, 1.0}}},
         5,
         {{1, 150.0, 8, 0.0, 1.0}, {3, 290.0, 9, 0.0, 1.0}, {4, 360.0, 9, 0.0, 1.0}}},
        {"gaps below the template stay inside the next user ring",
         {{{1, 150.0, 8, 0.0, 1.0}}, {{2, 220.0, 8, 0.0, 1.0}}, {{5, 300.0, 9, 0.0, 1.0}}},
         5,
         {{3, 220.0 + 80.0 / 3.0, 9, 0.0, 1.0}, {4, 220.0 + 160.0 / 3.0, 9, 0.0, 1.0}}},
        {"a template close to ring 1",
         {{{3, 160.0, 6, 0.0, 1.0}}},
         3,
         {{1, 150.0, 8, 0.0, 1.0}, {2, 155.0, 6, 0.0, 1.0}}},
        // The next user ring is no further out than the one before: nothing to share, so the
        // new ring steps outwards from the ring before.
        {"a next user ring inside the one before",
         {{{1, 150.0, 8, 0.0, 1.0}}, {{2, 300.0, 8, 0.0, 1.0}}, {{4, 250.0, 7, 0.0, 1.0}}},
         5,
         {{3, 370.0, 7, 0.0, 1.0}, {5, 320.0, 7, 0.0, 1.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store file, so each starts by removing the rings the case before it
        // left behind.
        reopen();
        for (const auto& ring : RingRepository(context()).fetchRings())
            context().remove(ring);
        for (const auto& stored : c.stored)
            ASSERT_TRUE(context().insert(makeRing(stored)));
        ASSERT_TRUE(context().save().ok());
        // Made after the reopen, from the context now in use; the fixture's own repository was
        // given its context when the test began.
        RingRepository creating(context());

        EXPECT_TRUE(creating.ensureAutoCreatedRings(c.wanted));

        const auto created = createdRings();
        std::vector<Shape> shapes;
        for (const auto& ring : created) {
            shapes.push_back(shapeOf(*ring));
            EXPECT_EQ(ring->menuId(), std::nullopt);
            EXPECT_TRUE(ring->isVisible());
            // Holds even when the ring copied from has no spacing; the new ones then get 1.0.
            EXPECT_TRUE(ring->spacing().has_value());
        }
        EXPECT_EQ(shapes, c.expected);
        // The rings that were there are left exactly as they were.
        EXPECT_EQ(RingRepository(context()).fetchRings().size(), c.stored.size() + c.expected.size());
    }
}

TEST_F(AutoCreatedRingsTest, OccupiedIndicesAreNeverFilledTwice)
{
    seed({makeRing({{1, 150.0, 8, 0.0, 1.0}})});

    EXPECT_TRUE(repository.ensureAutoCreatedRings(1));
    // With every wanted index taken, not even an unsaved ring may be left in the context.
    EXPECT_FALSE(context().hasChanges());

    EXPECT_TRUE(repository.ensureAutoCreatedRings(3));
    EXPECT_TRUE(repository.ensureAutoCreatedRings(3));
    // The stored ring plus indices 2 and 3. The second call with 3 finds them all taken and adds
    // nothing.
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 3);

    EXPECT_TRUE(repository.ensureAutoCreatedRings(0)); // fewer than one ring asked for: nothing to do
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(AutoCreatedRingsTest, UnreadableRingsMakeNoRings)
{
    seed({makeRing({{1, 150.0, 8, 0.0, 1.0}}), makeRing({{2, 220.0, 8, 0.0, 1.0}})});
    {
        // The table is hidden only until the end of this block, so the row count below can read it
        // again. If the failed read passed for an empty store, rings 1 to 4 would be made on top
        // of the two that exist.
        HiddenTable hidden(file(), QStringLiteral("ZRING"));
        EXPECT_FALSE(repository.ensureAutoCreatedRings(4));
        EXPECT_FALSE(context().hasChanges());
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving auto-created rings: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error saving auto-created rings: "), log::LogLevel::Error));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 2);
}

TEST_F(AutoCreatedRingsTest, AFailedSaveKeepsTheNewRingsPendingForTheNextSave)
{
    refuseWrites(QStringLiteral("ZRING"));
    EXPECT_FALSE(repository.ensureAutoCreatedRings(2));

    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving auto-created rings: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error saving auto-created rings: "), log::LogLevel::Error));
    // The two new rings can be fetched although the file has no row yet: they wait in the context
    // after the failed save.
    EXPECT_EQ(repository.fetchRings().size(), 2u);
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 0);

    allowWrites(QStringLiteral("ZRING"));
    // Saving an unrelated ring writes the waiting ones too, so the file goes from 0 rows to 2 + 1
    // = 3.
    EXPECT_TRUE(repository.save(makeRing({{5, 500.0, 8, 0.0, 1.0}})));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 3);
    EXPECT_FALSE(context().hasChanges());
}
