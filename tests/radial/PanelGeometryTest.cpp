// The ring panel's side and frame: sized for the rings shown, placed by the launch position.
#include "radial/PanelGeometry.h"

#include "GeometryFixture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorbi;
using namespace quorbi::geometry_test;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Each ring gets index 1, yet the expected sides tell the first, second and sixth ring apart: it
// is the place in the list that counts.
RingShape ordinary(std::optional<double> spacing = std::nullopt, std::optional<double> scale = std::nullopt)
{
    return {.index = 1, .spacing = spacing, .scale = scale};
}

// Left without spacing, such a ring takes the metrics' autoCreatedRingSpacing, or 0.7 if that is
// unset too.
RingShape autoCreated(std::optional<double> spacing = std::nullopt)
{
    return {.index = 1, .isAutoCreated = true, .spacing = spacing};
}

struct SizeCase {
    const char* name;
    RingMetrics metrics;
    std::vector<RingShape> rings;
    double side;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

RingMetrics metrics(double scale, double tightness, std::optional<double> autoSpacing = std::nullopt)
{
    return {.scale = scale, .tightness = tightness, .autoCreatedRingSpacing = autoSpacing};
}

class WindowSizeTest : public testing::TestWithParam<SizeCase> { };

TEST_P(WindowSizeTest, FitsTheOutermostRingAndItsIcons)
{
    const SizeCase& c = GetParam();
    // Sides such as 915.2 have no exact binary form, hence the tolerance.
    EXPECT_NEAR(PanelGeometry::windowSize(c.metrics, makeRings(c.rings)), c.side, 1e-9);
}

// At scale 1 and tightness 1 three ordinary rings give 620, and one unit of spacing on a ring
// after the first is worth 120. Two auto-created rings at 0.7 lose 2 × 0.3 × 120 = 72, giving 548;
// at 1.5 they gain 120, giving 740. A unit of icon size factor is worth 60: the sixth ring's is 15
// × 0.1 = 1.5 against the first ring's 1, so the 980 of six rings grows by 30 to 1010. The
// smallest side grows with the scale: 500 at 1, 800 at 1.6.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSizeTest,
    testing::Values(
        SizeCase{"defaults, no ring: the smallest side", RingMetrics{}, {}, 800},
        SizeCase{"defaults, one ring", RingMetrics{}, {ordinary()}, 800},
        SizeCase{"defaults, three rings", RingMetrics{}, {ordinary(), ordinary(), ordinary()}, 915.2},
        SizeCase{"defaults, five rings", RingMetrics{}, std::vector<RingShape>(5, ordinary()), 1299.2},
        SizeCase{"scale 1, three rings", metrics(1, 1), {ordinary(), ordinary(), ordinary()}, 620},
        SizeCase{"auto-created rings without spacing step 0.7",
                 metrics(1, 1),
                 {ordinary(), autoCreated(), autoCreated()},
                 548},
        SizeCase{"the auto-created ring spacing setting",
                 metrics(1, 1, 1.5),
                 {ordinary(), autoCreated(), autoCreated()},
                 740},
        SizeCase{"an auto-created ring's own spacing wins over the setting",
                 metrics(1, 1, 0.1),
                 {ordinary(), autoCreated(1.0), autoCreated(1.0)},
                 620},
        SizeCase{"the first ring's spacing plays no part", metrics(1, 1), {ordinary(9.0), ordinary(), ordinary()}, 620},
        SizeCase{"a ring's spacing widens the side", metrics(1, 1), {ordinary(), ordinary(2.0), ordinary()}, 740},
        SizeCase{"a first ring of scale 2 alone stays at the smallest side", metrics(1, 1), {ordinary(1.0, 2.0)}, 500},
        SizeCase{"a first ring of scale 2 widens the icon extent",
                 metrics(1, 1),
                 {ordinary(1.0, 2.0), ordinary(), ordinary()},
                 680},
        SizeCase{"a large scale on the sixth ring widens the icon extent",
                 metrics(1, 1),
                 {ordinary(), ordinary(), ordinary(), ordinary(), ordinary(), ordinary(1.0, 15.0)},
                 1010},
        // Values an imported document can carry: read as the defaults at the point of use.
        SizeCase{"scale not a number", metrics(nan, 0.8), {ordinary()}, 800},
        SizeCase{"scale negative", metrics(-1.6, 0.8), {ordinary()}, 800},
        SizeCase{"scale zero", metrics(0, 0.8), {ordinary(), ordinary(), ordinary()}, 915.2},
        SizeCase{"tightness infinite", metrics(1.6, inf), {ordinary(), ordinary(), ordinary()}, 915.2},
        SizeCase{"tightness negative", metrics(1.6, -0.8), {ordinary(), ordinary(), ordinary()}, 915.2},
        SizeCase{"ring scale infinite reads as 1", metrics(1, 1), {ordinary(1.0, inf), ordinary(), ordinary()}, 620},
        SizeCase{
            "ring scale not a number reads as 1", metrics(1, 1), {ordinary(1.0, nan), ordinary(), ordinary()}, 620},
        SizeCase{"ring scale negative reads as 1", metrics(1, 1), {ordinary(1.0, -3.0), ordinary(), ordinary()}, 620},
        SizeCase{"a negative ring spacing reads as 0",
                 metrics(1, 1),
                 {ordinary(), ordinary(-4.0), ordinary(), ordinary()},
                 620},
        SizeCase{"a ring spacing that is not a number reads as none",
                 metrics(1, 1),
                 {ordinary(), ordinary(nan), ordinary()},
                 620},
        SizeCase{"a negative auto-created ring spacing reads as 0",
                 metrics(1, 1, -2.0),
                 {ordinary(), autoCreated(), autoCreated(), ordinary(), ordinary()},
                 620},
        SizeCase{"an infinite auto-created ring spacing reads as none",
                 metrics(1, 1, inf),
                 {ordinary(), autoCreated(), autoCreated()},
                 548}));

// The factor is scale × (1 − 0.18 × ordinal), held at 0.1 or more: scale 2 at ordinal 1 gives
// 1.64, while ordinal 6 would give −0.08 and so reads 0.1. The limit applies to the first ring
// too, where 0.05 becomes 0.1. A scale that is missing, not finite, zero or negative counts as 1,
// so NaN at ordinal 1 gives 0.82.
TEST(RingSizeFactorTest, ShrinksPerRingButNeverBelowATenth)
{
    struct Case {
        std::optional<double> scale;
        std::int64_t ordinal;
        double factor;
    };
    const Case cases[] = {
        {std::nullopt, 0, 1.0}, {1.0, 1, 0.82}, {1.0, 2, 0.64}, {2.0, 1, 1.64}, {1.0, 5, 0.1},  {1.0, 6, 0.1},
        {1.0, 40, 0.1},         {0.05, 0, 0.1}, {nan, 1, 0.82}, {inf, 0, 1.0},  {-2.0, 0, 1.0}, {0.0, 2, 0.64},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RingMetrics::ringSizeFactor(c.scale, c.ordinal), c.factor, 1e-9)
            << "scale " << c.scale.value_or(-99) << ", ordinal " << c.ordinal;
    }
}

struct OriginCase {
    const char* name;
    MenuShowSource source;
    QString launchPosition;
    bool hasScreen;
    QPointF pointer;
    QRectF frame;
};

void PrintTo(const OriginCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowOriginTest : public testing::TestWithParam<OriginCase> { };

// A 1920 × 1080 screen with a 30-pixel bar at the top; the panel's side is 800.
TEST_P(WindowOriginTest, PlacesThePanelAsTheSettingSays)
{
    const OriginCase& c = GetParam();
    const std::optional<QRectF> available = c.hasScreen ? std::optional(QRectF(0, 30, 1920, 1050)) : std::nullopt;
    const QRectF frame = PanelGeometry::windowOrigin(c.source, c.launchPosition, available, c.pointer, 800);
    EXPECT_EQ(frame, c.frame);
}

const QPointF pointer(100, 200);
// Half the side of 800 is taken from each pointer coordinate: 100 − 400 and 200 − 400. The panel
// may hang off the screen; placement does not push it back.
const QRectF atPointer(-300, -200, 800, 800);
// The available area's centre is (960, 555), the bar moving it down from 540; less 400 each way
// gives this corner.
const QRectF middle(560, 155, 800, 800);

// The edge settings keep 20 pixels clear and centre the other axis: bottom is 1080 − 20 − 800 =
// 260 and right is 1920 − 20 − 800 = 1100. The setting is compared with exact case, and unknown or
// empty text means at the pointer. The menuBar source overrules the setting with the middle, while
// mouseChord follows it. With no screen there is no area to centre in, so the pointer is used even
// for middle.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowOriginTest,
    testing::Values(
        OriginCase{"at the pointer", MenuShowSource::standard, "atMouse", true, pointer, atPointer},
        OriginCase{"middle of the available area", MenuShowSource::standard, "middle", true, pointer, middle},
        OriginCase{"top edge 20 below the bar", MenuShowSource::standard, "top", true, pointer,
                   QRectF(560, 50, 800, 800)},
        OriginCase{"bottom edge 20 above the bottom", MenuShowSource::standard, "bottom", true, pointer,
                   QRectF(560, 260, 800, 800)},
        OriginCase{"left edge 20 right of the left", MenuShowSource::standard, "left", true, pointer,
                   QRectF(20, 155, 800, 800)},
        OriginCase{"right edge 20 left of the right", MenuShowSource::mouseChord, "right", true, pointer,
                   QRectF(1100, 155, 800, 800)},
        OriginCase{"letter case differs: at the pointer", MenuShowSource::standard, "Middle", true, pointer, atPointer},
        OriginCase{"unknown text: at the pointer", MenuShowSource::standard, "centre", true, pointer, atPointer},
        OriginCase{"empty text: at the pointer", MenuShowSource::standard, "", true, pointer, atPointer},
        OriginCase{"tray with atMouse: middle", MenuShowSource::menuBar, "atMouse", true, pointer, middle},
        OriginCase{"tray with top: middle", MenuShowSource::menuBar, "top", true, pointer, middle},
        OriginCase{"no screen: at the pointer", MenuShowSource::standard, "middle", false, pointer, atPointer},
        OriginCase{"pointer on another screen, not moved back", MenuShowSource::standard, "atMouse", true,
                   QPointF(2500, 1075), QRectF(2100, 675, 800, 800)}));

// A side of 915.2 must survive placement unrounded; centred in a width of 1000 it leaves 42.4 on
// the left. Whole pixels are pixelSide's task.
TEST(WindowOriginTest, KeepsAFractionalSide)
{
    const QRectF frame =
        PanelGeometry::windowOrigin(MenuShowSource::standard, "top", QRectF(0, 0, 1000, 1000), {}, 915.2);
    EXPECT_DOUBLE_EQ(frame.width(), 915.2);
    EXPECT_NEAR(frame.top(), 20.0, 1e-9);
    EXPECT_NEAR(frame.center().x(), 500.0, 1e-9);
}

TEST(PanelResizeTest, ChangesOnlyBeyondATenthOfAPoint)
{
    EXPECT_FALSE(PanelGeometry::needsResize(800.0, 800.0));
    // A difference of a tenth counts as no change. In doubles 800.1 − 800.0 comes out slightly
    // above 0.1, so a bare comparison with 0.1 would fail here; the same holds for 915.2 and
    // 915.1.
    EXPECT_FALSE(PanelGeometry::needsResize(800.0, 800.1));
    EXPECT_FALSE(PanelGeometry::needsResize(915.2, 915.1));
    EXPECT_TRUE(PanelGeometry::needsResize(800.0, 800.11));
    EXPECT_TRUE(PanelGeometry::needsResize(800.0, 799.89));
    EXPECT_TRUE(PanelGeometry::needsResize(800.0, 1299.2));
}

TEST(PanelResizeTest, KeepsTheCentre)
{
    // The corner is the centre less half the side, here (502.4, 82.4), so a resized panel grows
    // evenly on all sides.
    const QRectF frame = PanelGeometry::frameAround(QPointF(960, 540), 915.2);
    EXPECT_EQ(frame.center(), QPointF(960, 540));
    EXPECT_DOUBLE_EQ(frame.width(), 915.2);
    EXPECT_DOUBLE_EQ(frame.height(), 915.2);
}

// Rounding up leaves room for the fractional part: 915.2 needs 916. The result is held between 1
// and the largest int; zero, negative and not-a-number sides give 1. Infinity and 1e20 have to be
// limited before the conversion, since turning a double beyond int's range into an int is
// undefined.
TEST(PanelPixelSideTest, RoundsUpAndStaysInRange)
{
    EXPECT_EQ(PanelGeometry::pixelSide(800.0), 800);
    EXPECT_EQ(PanelGeometry::pixelSide(915.2), 916);
    EXPECT_EQ(PanelGeometry::pixelSide(0.3), 1);
    EXPECT_EQ(PanelGeometry::pixelSide(0.0), 1);
    EXPECT_EQ(PanelGeometry::pixelSide(-5.0), 1);
    EXPECT_EQ(PanelGeometry::pixelSide(nan), 1);
    EXPECT_EQ(PanelGeometry::pixelSide(inf), std::numeric_limits<int>::max());
    EXPECT_EQ(PanelGeometry::pixelSide(1e20), std::numeric_limits<int>::max());
}

} // namespace
