// Free slots for running applications that no shortcut names.
#include "radial/RunningAppSlots.h"

#include "GeometryFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorbi;
using namespace quorbi::geometry_test;

namespace {

// The fields are in another order than the arguments of generatePositions, which takes the count
// first and then the capacity. The rows below follow this struct.
struct PositionsCase {
    std::int64_t capacity;
    std::set<std::int64_t> occupied;
    std::int64_t count;
    std::vector<std::int64_t> positions;
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure messages
// in place of a dump of raw bytes.
void PrintTo(const PositionsCase& c, std::ostream* os)
{
    *os << "capacity " << c.capacity << ", " << c.occupied.size() << " occupied, count " << c.count;
}

class GeneratePositionsTest : public testing::TestWithParam<PositionsCase> { };

TEST_P(GeneratePositionsTest, SpreadsAroundTheFreePositions)
{
    const PositionsCase& c = GetParam();
    // Compares the whole list, so order, repeats and surplus positions count as well.
    EXPECT_EQ(RunningAppSlots::generatePositions(c.count, c.capacity, c.occupied), c.positions);
}

// The expected lists fit ideal places at i * capacity / count. For capacity 8, count 3 and 0 and 4
// taken, these are 0, 2.67 and 5.33, rounded to 0, 3 and 5; the taken 0 gives way to 1. With 0 and
// 1 taken and count 2, 0 moves back round the ring to 7, and the list is sorted. A count of zero
// or less, or one above the capacity, gives an empty list.
INSTANTIATE_TEST_SUITE_P(Cases, GeneratePositionsTest,
                         testing::Values(PositionsCase{8, {0, 4}, 6, {1, 2, 3, 5, 6, 7}},
                                         PositionsCase{8, {0, 4}, 3, {1, 3, 5}},
                                         PositionsCase{12, {}, 5, {0, 2, 5, 7, 10}},
                                         // Halves round away from zero: 2.5 gives 3, 7.5 gives 8.
                                         PositionsCase{10, {}, 4, {0, 3, 5, 8}}, PositionsCase{8, {0, 1}, 2, {4, 7}},
                                         PositionsCase{8, {0, 1, 2}, 3, {3, 5, 7}},
                                         PositionsCase{8, {}, 8, {0, 1, 2, 3, 4, 5, 6, 7}}, PositionsCase{8, {}, 0, {}},
                                         PositionsCase{8, {}, -2, {}}, PositionsCase{3, {}, 4, {}},
                                         PositionsCase{0, {}, 1, {}},
                                         // An occupied position outside the ring still counts as taken
                                         // for the exact fit.
                                         PositionsCase{4, {1, 9}, 2, {0, 2, 3}},
                                         // More wanted than free: as many as there are.
                                         PositionsCase{4, {0, 1, 2}, 2, {3}}));

// A plain TEST can share this name, because the parameterised suite is registered with the prefix
// "Cases/".
TEST(GeneratePositionsTest, AHugeCapacityStaysInRange)
{
    // With the largest 64-bit capacity a product such as 2 * capacity overflows, and a double
    // cannot hold the capacity exactly, so careless arithmetic would leave the range.
    const std::int64_t capacity = std::numeric_limits<std::int64_t>::max();
    const auto positions = RunningAppSlots::generatePositions(3, capacity, {0});
    ASSERT_EQ(positions.size(), 3u);
    // Position 0 is taken, so the first place moves on to 1. The others are only held to the
    // range.
    EXPECT_EQ(positions[0], 1);
    for (const std::int64_t position : positions) {
        EXPECT_GE(position, 0);
        EXPECT_LT(position, capacity);
    }
}

// Makes one shortcut per address and keeps duplicates, which the case with two shortcuts at one
// position needs.
std::vector<std::shared_ptr<Shortcut>> configuredAt(const std::vector<SlotAddress>& addresses)
{
    std::vector<std::shared_ptr<Shortcut>> shortcuts;
    for (const SlotAddress& slot : addresses)
        shortcuts.push_back(makeShortcut(slot.ringIndex, slot.positionInRing));
    return shortcuts;
}

// The slots in configured and expected are pairs of ring index and position. The name serves as
// the case's description in failure messages.
struct DistributeCase {
    const char* name;
    std::int64_t count;
    std::vector<SlotAddress> configured;
    std::vector<RingShape> rings;
    std::vector<SlotAddress> expected;
};

void PrintTo(const DistributeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DistributeSlotsTest : public testing::TestWithParam<DistributeCase> { };

TEST_P(DistributeSlotsTest, FillsRingByRing)
{
    const DistributeCase& c = GetParam();
    // The order of the result is part of the comparison: slots come ring by ring, with rising
    // positions within each.
    EXPECT_EQ(RunningAppSlots::distributeSlots(c.count, configuredAt(c.configured), makeRings(c.rings)), c.expected);
}

// Each ring takes as many applications as it has free places and passes the rest on. In the first
// case ring 1 has 8 - 2 = 6 free places and takes six of nine; the other three spread over the 12
// places of ring 2 at 0, 4 and 8. In the second, five do not fill the six places, so they are
// spread on ring 1: 0, 1.6, 3.2, 4.8 and 6.4 round to 0, 2, 3, 5 and 6, and the taken 0 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistributeSlotsTest,
    testing::Values(DistributeCase{"nine applications over two rings",
                                   9,
                                   {{1, 0}, {1, 4}},
                                   {{.index = 1, .capacity = 8}, {.index = 2, .capacity = 12}},
                                   {{1, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 6}, {1, 7}, {2, 0}, {2, 4}, {2, 8}}},
                    DistributeCase{"five applications spread on the first ring",
                                   5,
                                   {{1, 0}, {1, 4}},
                                   {{.index = 1, .capacity = 8}, {.index = 2, .capacity = 12}},
                                   {{1, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 6}}},
                    DistributeCase{"no applications", 0, {}, {{.index = 1, .capacity = 8}}, {}},
                    DistributeCase{"no rings", 3, {}, {}, {}},
                    DistributeCase{"a full ring and a ring without places are skipped",
                                   2,
                                   {{1, 0}, {1, 1}},
                                   {{.index = 1, .capacity = 2},
                                    {.index = 2, .capacity = 0},
                                    {.index = 3, .capacity = -3},
                                    {.index = 4, .capacity = 4}},
                                   {{4, 0}, {4, 2}}},
                    DistributeCase{"two shortcuts at one position occupy it once",
                                   3,
                                   {{1, 0}, {1, 0}},
                                   {{.index = 1, .capacity = 4}},
                                   {{1, 1}, {1, 2}, {1, 3}}},
                    DistributeCase{"rings after the last one needed are not used",
                                   2,
                                   {},
                                   {{.index = 1, .capacity = 8}, {.index = 2, .capacity = 12}},
                                   {{1, 0}, {1, 4}}},
                    DistributeCase{"too little room: a shorter list",
                                   5,
                                   {{2, 1}},
                                   {{.index = 1, .capacity = 1}, {.index = 2, .capacity = 3}},
                                   {{1, 0}, {2, 0}, {2, 2}}},
                    DistributeCase{"shortcuts of other rings leave a ring free",
                                   2,
                                   {{2, 0}, {2, 1}},
                                   {{.index = 1, .capacity = 4}},
                                   {{1, 0}, {1, 2}}},
                    // A shortcut beyond its ring's capacity lowers the free count: the ring is then filled
                    // exactly, with one position more than was counted, and the next ring takes the rest.
                    DistributeCase{"a shortcut beyond the capacity",
                                   3,
                                   {{1, 5}},
                                   {{.index = 1, .capacity = 3}, {.index = 2, .capacity = 4}},
                                   {{1, 0}, {1, 1}, {1, 2}, {2, 0}}},
                    DistributeCase{
                        "a second ring with the same index is not handed out again",
                        6,
                        {},
                        {{.index = 1, .capacity = 2}, {.index = 1, .capacity = 2}, {.index = 2, .capacity = 4}},
                        {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}}));

} // namespace
