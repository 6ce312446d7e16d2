/*
 * Feeds kernel events to a TouchFrameAssembler and checks the contact frames it gives back. The
 * events come from recorded files through fixture(), or are built in place with touchEvent;
 * assemble() passes them in one at a time and expectContacts() compares the result. An assembler
 * keeps slots, keys and identifiers between calls, so some tests feed one in stages, and the
 * dropped-report test also hands it a fresh state through resync().
 */
#include "platform/touch/TouchFrameAssembler.h"

#include "support/TouchEventFixture.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorbi::touch {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TouchContact. expectContacts uses it to name the contact that failed.
void PrintTo(const TouchContact& contact, std::ostream* os)
{
    *os << "{id " << contact.identifier << (contact.touching ? " touching" : " hovering") << " at " << contact.x << ", "
        << contact.y << '}';
}
} // namespace quorbi::touch

using namespace quorbi;
using namespace quorbi::touch;
using quorbi::testing::loadTouchEventFixture;
using quorbi::testing::touchEvent;
using quorbi::testing::TouchEventFixture;

namespace {

// ASSERT macros cannot be used in a function that returns a value, so a failed load is recorded
// with EXPECT and an empty fixture returned; the frame count in the calling test then fails as
// well.
TouchEventFixture fixture(const char* name)
{
    QString error;
    auto loaded = loadTouchEventFixture(QString::fromLatin1(name), &error);
    EXPECT_TRUE(loaded.has_value()) << error.toStdString();
    return loaded.value_or(TouchEventFixture{});
}

// The assembler is taken by reference so that a later call carries on from the state this one
// leaves. Events that complete no frame add nothing to the result.
std::vector<ContactFrame> assemble(TouchFrameAssembler& assembler, const std::vector<input_event>& events)
{
    std::vector<ContactFrame> frames;
    for (const input_event& event : events) {
        if (auto frame = assembler.feed(event))
            frames.push_back(*frame);
    }
    return frames;
}

// Positions are compared to within a hundredth of a device unit on a 1000-unit axis.
void expectContacts(const ContactFrame& frame, const std::vector<TouchContact>& expected)
{
    // Must be fatal, as the loop indexes both lists by the size of the expected one. It leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(frame.contacts.size(), expected.size()) << "frame at " << frame.timestamp;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(expected[i]));
        // Contacts are matched by position in the list, so their order is checked too.
        EXPECT_EQ(frame.contacts[i].identifier, expected[i].identifier);
        EXPECT_EQ(frame.contacts[i].touching, expected[i].touching);
        EXPECT_NEAR(frame.contacts[i].x, expected[i].x, 1e-5);
        EXPECT_NEAR(frame.contacts[i].y, expected[i].y, 1e-5);
    }
}

// Both axes run from 0 to 1000, so an expected coordinate is the raw value divided by 1000.
TouchpadGeometry squarePad(int slotCount, bool reportsTouch = true)
{
    return TouchpadGeometry{0, 1000, 0, 1000, slotCount, reportsTouch};
}

} // namespace

// The five frames are: two fingers down, a third joining them, a small movement, two fingers
// lifted, and the last one lifted.
TEST(TouchFrameAssembler, CleanThreeFingerTapGivesOneFramePerReport)
{
    const TouchEventFixture tap = fixture("three-finger-tap.events");
    TouchFrameAssembler assembler(tap.geometry);
    const auto frames = assemble(assembler, tap.events);

    ASSERT_EQ(frames.size(), 5u);
    EXPECT_DOUBLE_EQ(frames[0].timestamp, 4521.1);
    EXPECT_DOUBLE_EQ(frames[4].timestamp, 4521.22);
    expectContacts(frames[0], {{100, true, 0.3f, 0.5f}, {101, true, 0.4f, 0.48f}});
    // Enough slots for every finger: the third is tracked, nothing is added for it.
    expectContacts(frames[1], {{100, true, 0.3f, 0.5f}, {101, true, 0.4f, 0.48f}, {102, true, 0.5f, 0.51f}});
    // Only two values change here: x of finger 100 goes from 0.3 to 0.303 and y of finger 102 from
    // 0.51 to 0.506. The rest is carried over from the frame before.
    expectContacts(frames[2], {{100, true, 0.303f, 0.5f}, {101, true, 0.4f, 0.48f}, {102, true, 0.5f, 0.506f}});
    // Lifted fingers are left out of a frame, not listed as no longer touching.
    expectContacts(frames[3], {{102, true, 0.5f, 0.506f}});
    expectContacts(frames[4], {});
}

// The kernel sends an axis value only when it changes. A finger landing in a slot at the same x or
// y as the one before it gets no event for that axis, so emptying a slot must not clear its
// position.
TEST(TouchFrameAssembler, NewFingerInAUsedSlotKeepsTheValuesTheKernelDidNotRepeat)
{
    const TouchEventFixture taps = fixture("three-finger-double-tap.events");
    TouchFrameAssembler assembler(taps.geometry);
    const auto frames = assemble(assembler, taps.events);

    ASSERT_EQ(frames.size(), 4u);
    expectContacts(frames[1], {});
    expectContacts(frames[2], {{43, true, 0.31f, 0.5f}, {44, true, 0.4f, 0.505f}, {45, true, 0.51f, 0.5f}});
}

TEST(TouchFrameAssembler, TwoSlotPadCountsTheThirdFingerThroughTripleTap)
{
    const TouchEventFixture tap = fixture("two-slot-triple-tap.events");
    TouchFrameAssembler assembler(tap.geometry);
    const auto frames = assemble(assembler, tap.events);

    ASSERT_EQ(frames.size(), 5u);
    expectContacts(frames[0], {{7, true, 0.35f, 0.4f}, {8, true, 0.45f, 0.42f}});

    // The untracked finger sits at the centre of the tracked ones and moves with them, under
    // one identifier that no kernel tracking id can take.
    ASSERT_EQ(frames[1].contacts.size(), 3u);
    // The value itself is not fixed by the test. It has to be negative, as tracking ids of real
    // fingers start at 0, and the same in frames 1 and 2.
    const std::int32_t untracked = frames[1].contacts[2].identifier;
    EXPECT_LT(untracked, 0);
    // Centre of the tracked pair: x (0.35 + 0.45) / 2 = 0.4, y (0.4 + 0.42) / 2 = 0.41.
    expectContacts(frames[1], {{7, true, 0.35f, 0.4f}, {8, true, 0.45f, 0.42f}, {untracked, true, 0.4f, 0.41f}});
    // Both tracked fingers moved by 0.001, so the centre does too: (0.351 + 0.451) / 2 = 0.401.
    expectContacts(frames[2], {{7, true, 0.351f, 0.4f}, {8, true, 0.451f, 0.42f}, {untracked, true, 0.401f, 0.41f}});

    // The added finger goes first, while both tracked ones are still down.
    expectContacts(frames[3], {{7, true, 0.351f, 0.4f}, {8, true, 0.451f, 0.42f}});
    expectContacts(frames[4], {});
}

TEST(TouchFrameAssembler, UntrackedFingerGetsANewIdentifierWhenTheTrackedOnesChange)
{
    // Two slots, three fingers; then the finger in slot 1 is replaced by another one far away.
    // Were the untracked finger to keep its identifier it would seem to jump across the pad.
    TouchFrameAssembler assembler(squarePad(2));
    // The second report names no slot, so slot 1 stays current from the first one and id 3
    // replaces id 2 there without a -1 in between. BTN_TOUCH and BTN_TOOL_TRIPLETAP are not
    // repeated either and stay pressed.
    auto frames = assemble(assembler,
                           {
                               touchEvent(1.0, EV_ABS, ABS_MT_SLOT, 0),
                               touchEvent(1.0, EV_ABS, ABS_MT_TRACKING_ID, 1),
                               touchEvent(1.0, EV_ABS, ABS_MT_POSITION_X, 100),
                               touchEvent(1.0, EV_ABS, ABS_MT_SLOT, 1),
                               touchEvent(1.0, EV_ABS, ABS_MT_TRACKING_ID, 2),
                               touchEvent(1.0, EV_ABS, ABS_MT_POSITION_X, 300),
                               touchEvent(1.0, EV_KEY, BTN_TOUCH, 1),
                               touchEvent(1.0, EV_KEY, BTN_TOOL_TRIPLETAP, 1),
                               touchEvent(1.0, EV_SYN, SYN_REPORT, 0),
                               touchEvent(1.01, EV_ABS, ABS_MT_TRACKING_ID, 3),
                               touchEvent(1.01, EV_ABS, ABS_MT_POSITION_X, 900),
                               touchEvent(1.01, EV_SYN, SYN_REPORT, 0),
                               touchEvent(1.02, EV_ABS, ABS_MT_POSITION_X, 905),
                               touchEvent(1.02, EV_SYN, SYN_REPORT, 0),
                           });
    ASSERT_EQ(frames.size(), 3u);
    for (const ContactFrame& frame : frames)
        ASSERT_EQ(frame.contacts.size(), 3u);
    // The tracked ids go from 1 and 2 to 1 and 3, which calls for a new identifier. The last
    // report only moves a finger from 900 to 905, so the identifier stays.
    EXPECT_NE(frames[1].contacts[2].identifier, frames[0].contacts[2].identifier);
    EXPECT_EQ(frames[2].contacts[2].identifier, frames[1].contacts[2].identifier);
    // The centre goes from (100 + 300) / 2 = 200 to (100 + 900) / 2 = 500, which would be a jump
    // from 0.2 to 0.5 under one identifier.
    EXPECT_NEAR(frames[1].contacts[2].x, 0.5f, 1e-6);
}

TEST(TouchFrameAssembler, TouchStateDecidesWhetherTrackedFingersTouch)
{
    // One finger is tracked while the finger count says three, and no BTN_TOUCH event is sent. The
    // same events go to two kinds of pad.
    const std::vector<input_event> hovering = {
        touchEvent(1.0, EV_ABS, ABS_MT_SLOT, 0),         touchEvent(1.0, EV_ABS, ABS_MT_TRACKING_ID, 5),
        touchEvent(1.0, EV_ABS, ABS_MT_POSITION_X, 250), touchEvent(1.0, EV_ABS, ABS_MT_POSITION_Y, 750),
        touchEvent(1.0, EV_KEY, BTN_TOOL_TRIPLETAP, 1),  touchEvent(1.0, EV_SYN, SYN_REPORT, 0)};

    // BTN_TOUCH still up: the finger hovers, and no untracked finger is made up for a hover.
    TouchFrameAssembler withTouch(squarePad(2, true));
    auto frames = assemble(withTouch, hovering);
    ASSERT_EQ(frames.size(), 1u);
    expectContacts(frames[0], {{5, false, 0.25f, 0.75f}});

    // A pad without BTN_TOUCH counts every tracked finger as touching.
    TouchFrameAssembler withoutTouch(squarePad(5, false));
    // Three fingers are counted here as well, but five slots could track them all, so none is
    // added.
    frames = assemble(withoutTouch, hovering);
    ASSERT_EQ(frames.size(), 1u);
    expectContacts(frames[0], {{5, true, 0.25f, 0.75f}});
}

TEST(TouchFrameAssembler, DroppedReportIsDiscardedUntilItsReportAndStateIsReadAgain)
{
    const TouchEventFixture dropped = fixture("dropped-report.events");
    TouchFrameAssembler assembler(dropped.geometry);
    auto frames = assemble(assembler, dropped.events);

    // The recording yields only its one complete frame; the reports around SYN_DROPPED give none.
    ASSERT_EQ(frames.size(), 1u);
    expectContacts(frames[0], {{20, true, 0.3f, 0.5f}, {21, true, 0.4f, 0.5f}, {22, true, 0.5f, 0.5f}});
    // These are two separate states. Discarding ends with the report that closes the dropped one,
    // while the need for a resync lasts until resync() is called.
    EXPECT_FALSE(assembler.isDiscarding());
    EXPECT_TRUE(assembler.needsResync());
    // Neither the half report before SYN_DROPPED nor what followed it was applied.
    EXPECT_EQ(assembler.state().touchSlots[0].x, 300);
    EXPECT_EQ(assembler.state().touchSlots[1].trackingId, 21);
    // Until the state is read again, reports go on from the last complete frame.
    frames = assemble(assembler, {touchEvent(200.04, EV_SYN, SYN_REPORT, 0)});
    ASSERT_EQ(frames.size(), 1u);
    expectContacts(frames[0], {{20, true, 0.3f, 0.5f}, {21, true, 0.4f, 0.5f}, {22, true, 0.5f, 0.5f}});
    EXPECT_TRUE(assembler.needsResync());

    // The device says all fingers have gone meanwhile.
    TouchpadState now;
    // Slot 0 is emptied by hand; the other four keep their default values, which must mean no
    // finger for the frame below to be empty.
    now.touchSlots.resize(5);
    now.touchSlots[0] = TouchSlot{-1, 310, 500};
    now.currentSlot = 0;
    // resync() gives a frame at once, without waiting for a SYN_REPORT, and stamps it with the
    // time passed in.
    const ContactFrame resynced = assembler.resync(now, 200.05);
    EXPECT_DOUBLE_EQ(resynced.timestamp, 200.05);
    expectContacts(resynced, {});
    EXPECT_FALSE(assembler.needsResync());

    // From there on the stream is read as before; the slot keeps the x it was resynced with.
    frames = assemble(assembler,
                      {touchEvent(201.0, EV_ABS, ABS_MT_TRACKING_ID, 30), touchEvent(201.0, EV_KEY, BTN_TOUCH, 1),
                       touchEvent(201.0, EV_SYN, SYN_REPORT, 0)});
    ASSERT_EQ(frames.size(), 1u);
    // No slot event was sent, so id 30 lands in slot 0, the current slot of the resync, with its x
    // of 310 and y of 500.
    expectContacts(frames[0], {{30, true, 0.31f, 0.5f}});
}

TEST(TouchFrameAssembler, PositionsAreNormalisedToTheAxisRange)
{
    struct Case {
        int minimum;
        int maximum;
        int value;
        float expected;
    };
    // The expected value is (value - minimum) / (maximum - minimum): 0 in -500..500 gives 500 /
    // 1000 = 0.5, and 5600 in 1200..5600 gives 4400 / 4400 = 1.
    const Case cases[] = {
        {0, 1000, 250, 0.25f},    {-500, 500, 0, 0.5f},
        {1200, 5600, 5600, 1.0f}, {0, 1000, 1100, 1.1f}, // pads report a little past their range; kept, not clamped
        {100, 100, 100, 0.0f}, // a degenerate range must not divide by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minimum << ".." << c.maximum << " value " << c.value);
        // One slot and no BTN_TOUCH: the events need neither a slot selection nor a key for the
        // finger to count as touching.
        TouchFrameAssembler assembler(TouchpadGeometry{c.minimum, c.maximum, c.minimum, c.maximum, 1, false});
        const auto frames = assemble(
            assembler,
            {touchEvent(1.0, EV_ABS, ABS_MT_TRACKING_ID, 1), touchEvent(1.0, EV_ABS, ABS_MT_POSITION_X, c.value),
             touchEvent(1.0, EV_ABS, ABS_MT_POSITION_Y, c.value), touchEvent(1.0, EV_SYN, SYN_REPORT, 0)});
        ASSERT_EQ(frames.size(), 1u);
        expectContacts(frames[0], {{1, true, c.expected, c.expected}});
    }
}

TEST(TouchFrameAssembler, EventsForASlotThePadDoesNotHaveAreIgnored)
{
    // Only slots 0 and 1 exist. What follows the selection of slot 9 or -1 must be dropped, not
    // applied to the slot that was current before; otherwise id 4 would show up as a second
    // contact.
    TouchFrameAssembler assembler(squarePad(2));
    const auto frames =
        assemble(assembler,
                 {touchEvent(1.0, EV_ABS, ABS_MT_SLOT, 9), touchEvent(1.0, EV_ABS, ABS_MT_TRACKING_ID, 4),
                  touchEvent(1.0, EV_ABS, ABS_MT_SLOT, -1), touchEvent(1.0, EV_ABS, ABS_MT_POSITION_X, 4),
                  touchEvent(1.0, EV_ABS, ABS_MT_SLOT, 1), touchEvent(1.0, EV_ABS, ABS_MT_TRACKING_ID, 6),
                  touchEvent(1.0, EV_KEY, BTN_TOUCH, 1), touchEvent(1.0, EV_SYN, SYN_REPORT, 0)});
    ASSERT_EQ(frames.size(), 1u);
    // Slot 1 was sent no position, so it still has its initial 0, 0.
    expectContacts(frames[0], {{6, true, 0.0f, 0.0f}});
}
