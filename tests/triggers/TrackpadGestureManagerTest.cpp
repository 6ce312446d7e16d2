/*
 * Exercises the three-finger tap trigger from its stored names, through the recogniser that turns
 * contact frames into taps, to the starting and stopping of touchpads. Recogniser tests push timed
 * frames straight into the manager, some of them assembled from recorded events. Listening tests
 * put a fake facility behind the manager's loader and deliver frames through its fake pads, and
 * the last test uses the real facility on a temporary directory. Detections arrive on a later turn
 * of the event loop, so tests run processEvents() before counting them. The log store is shared by
 * the whole process and has to be cleared before its lines are compared.
 */
#include "triggers/TrackpadGestureManager.h"

#include "platform/log/LogStore.h"
#include "platform/touch/SystemTouchpadDiscovery.h"
#include "platform/touch/TouchFrameAssembler.h"
#include "platform/touch/TouchpadReader.h"
#include "shared/AppLogger.h"
#include "support/FakeClock.h"
#include "support/TouchEventFixture.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

// Counts the gestures the managers it listens to announce, while it lives.
struct GestureCounter final : QObject {
    int detections = 0;
    void listenTo(TrackpadGestureManaging& manager)
    {
        // Passing the counter as context ends the connection when the counter is destroyed, so the
        // lambda cannot reach a dead object. Several managers may be connected to one counter,
        // which then adds them up.
        connect(&manager, &TrackpadGestureManaging::trackpadGestureDetected, this, [this] { ++detections; });
    }
};

// `count` touching fingers side by side, 0.1 apart, the first at `x`.
std::vector<touch::TouchContact> fingers(int count, float x = 0.3f, std::int32_t firstId = 1)
{
    // Calls with the same `firstId` give the same ids, so successive frames read as the same
    // fingers: fingers(3) has ids 1, 2 and 3 at x 0.3, 0.4 and 0.5.
    std::vector<touch::TouchContact> contacts;
    for (int i = 0; i < count; ++i)
        contacts.push_back(touch::TouchContact{firstId + i, true, x + 0.1f * static_cast<float>(i), 0.5f});
    return contacts;
}

// A log entry reduced to the level and text that tests compare, with an equality that lets whole
// vectors go into EXPECT_EQ.
struct LoggedLine {
    log::LogLevel level;
    QString message;
    bool operator==(const LoggedLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup to print a line that does not match, so it
// has to stay in the namespace of LoggedLine.
void PrintTo(const LoggedLine& line, std::ostream* os)
{
    *os << static_cast<int>(line.level) << ' ' << line.message.toStdString();
}

// Gives the hotkey entries in the order the store returns them. Debug lines are left out unless
// asked for, so tests that compare the whole log need not list them.
std::vector<LoggedLine> hotkeyLog(bool withDebug = false)
{
    std::vector<LoggedLine> lines;
    for (const log::LogEntry& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
        if (entry.category == QLatin1String("hotkey") && (withDebug || entry.level != log::LogLevel::Debug))
            lines.push_back({entry.level, entry.message});
    }
    return lines;
}

// The loader for managers that are fed frames by hand. It fails the way the contract expects, with
// a reason and a null result.
std::unique_ptr<touch::TouchpadSupport> noSupport(QString* reason)
{
    *reason = QStringLiteral("not in this test");
    return nullptr;
}

class TrackpadRecogniser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store outlives each test, and lines left by an earlier one would spoil a comparison
        // of the whole log.
        log::LogStore::shared().clear();
        listener.listenTo(manager);
    }

    // Sets the clock along with the frame's time: tap length and double-tap gap come from the
    // frame times, while the debounce reads the clock. A test that needs the two to differ calls
    // handleContactFrame() itself.
    void frame(double t, const std::vector<touch::TouchContact>& contacts)
    {
        clock->set(t);
        manager.handleContactFrame(contacts, t);
    }
    // Fingers land at `down` and all lift at `up`.
    void tap(double down, double up, int count = 3)
    {
        frame(down, fingers(count));
        frame(up, {});
    }
    // Runs the event loop before reading the counter; listener.detections on its own shows just
    // what has been delivered so far.
    int detections()
    {
        QCoreApplication::processEvents();
        return listener.detections;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    TrackpadGestureManager manager{clock, noSupport};
    GestureCounter listener;
};

} // namespace

TEST(TrackpadGesture, StoredTextsAndTapCounts)
{
    EXPECT_EQ(allCases<TrackpadGesture>(),
              (std::array{TrackpadGesture::threeFingerTap, TrackpadGesture::threeFingerDoubleTap}));
    EXPECT_EQ(rawValue(TrackpadGesture::threeFingerTap), QStringLiteral("ThreeFingerTap"));
    EXPECT_EQ(rawValue(TrackpadGesture::threeFingerDoubleTap), QStringLiteral("ThreeFingerDoubleTap"));
    EXPECT_EQ(tapsNeeded(TrackpadGesture::threeFingerTap), 1);
    EXPECT_EQ(tapsNeeded(TrackpadGesture::threeFingerDoubleTap), 2);
    EXPECT_EQ(fromRawValue<TrackpadGesture>("ThreeFingerDoubleTap"), TrackpadGesture::threeFingerDoubleTap);
    // Parsing is exact: another case, a trailing space, the empty string and a mere prefix all
    // give nullopt.
    for (const char* text : {"threeFingerTap", "ThreeFingerTap ", "", "ThreeFinger"})
        EXPECT_FALSE(fromRawValue<TrackpadGesture>(QString::fromLatin1(text)).has_value()) << text;
}

TEST_F(TrackpadRecogniser, RegistrationAcceptsOnlyTheStoredTexts)
{
    EXPECT_TRUE(manager.registerGesture("ThreeFingerDoubleTap"));
    // A refused text logs an error and leaves the earlier registration in place.
    EXPECT_FALSE(manager.registerGesture("threefingertap"));
    EXPECT_EQ(manager.registeredGesture(), TrackpadGesture::threeFingerDoubleTap);
    manager.unregisterGesture();
    EXPECT_FALSE(manager.registeredGesture().has_value());

    EXPECT_EQ(hotkeyLog(),
              (std::vector<LoggedLine>{
                  {log::LogLevel::Info, "TrackpadGestureManager: Registered gesture ThreeFingerDoubleTap"},
                  {log::LogLevel::Error, "TrackpadGestureManager: Unknown gesture string: threefingertap"},
                  {log::LogLevel::Info, "TrackpadGestureManager: Unregistered trackpad gesture"},
              }));

    // Without a gesture, frames are not even looked at.
    tap(10.0, 10.1);
    EXPECT_EQ(detections(), 0);
}

TEST_F(TrackpadRecogniser, ThreeFingerTapIsAnnouncedOnALaterTurn)
{
    manager.registerGesture("ThreeFingerTap");
    // Drops the line logged by the registration, so that the detection's line stands alone below.
    log::LogStore::shared().clear();
    tap(10.0, 10.1);
    // Read without running the event loop, so a signal delivered from within handleContactFrame()
    // would already show here as 1.
    EXPECT_EQ(listener.detections, 0) << "called from inside the frame";
    EXPECT_EQ(detections(), 1);
    EXPECT_EQ(hotkeyLog(),
              (std::vector<LoggedLine>{
                  {log::LogLevel::Info, "TrackpadGestureManager: ThreeFingerTap detected — opening menu"}}));
}

// Each case is one contact from landing to lifting. It is a tap if it has three fingers at its
// fullest, lasts at most 0.35 s and no finger strays more than 0.05. Each case is played alone and
// then after a good tap, to show that a failed contact also throws away the taps counted before
// it.
TEST_F(TrackpadRecogniser, ContactsThatAreNotTapsRestartTheCount)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, std::vector<touch::TouchContact>>> frames; // times relative to the start
        bool isTap;
    };
    // The second finger goes from x 0.4 to 0.46, past the 0.05 limit; one straying finger is
    // enough to spoil the tap.
    std::vector<touch::TouchContact> moved = fingers(3);
    moved[1].x += 0.06f;
    // The first finger starts at 0 so that its move to 0.05 is exactly the limit. A difference
    // such as 0.35 - 0.3 would be rounded and could fall on either side.
    std::vector<touch::TouchContact> movedToLimit = {
        {1, true, 0.0f, 0.5f}, {2, true, 0.4f, 0.5f}, {3, true, 0.5f, 0.5f}};
    std::vector<touch::TouchContact> atLimit = movedToLimit;
    atLimit[0].x = 0.05f;
    std::vector<touch::TouchContact> hovering = fingers(3);
    for (touch::TouchContact& contact : hovering)
        contact.touching = false;
    // The entries at 0.35 and 0.350001 show that the limit itself still counts as a tap. Adding
    // the times to a start of 100 or 200 brings rounding errors, but these are far smaller than
    // the microsecond between the two.
    const std::vector<Case> cases = {
        {"three fingers, short and still", {{0.0, fingers(3)}, {0.2, {}}}, true},
        {"lasting exactly 0.35 s", {{0.0, fingers(3)}, {0.35, {}}}, true},
        {"lasting a microsecond more", {{0.0, fingers(3)}, {0.350001, {}}}, false},
        {"two fingers", {{0.0, fingers(2)}, {0.1, {}}}, false},
        {"four fingers", {{0.0, fingers(4)}, {0.1, {}}}, false},
        {"a fourth finger joining briefly",
         {{0.0, fingers(3)}, {0.05, fingers(4)}, {0.08, fingers(3)}, {0.1, {}}},
         false},
        {"a finger moving 0.06", {{0.0, fingers(3)}, {0.05, moved}, {0.1, {}}}, false},
        {"a finger moving exactly 0.05", {{0.0, movedToLimit}, {0.05, atLimit}, {0.1, {}}}, true},
        {"fingers landing one by one", {{0.0, fingers(1)}, {0.05, fingers(2)}, {0.1, fingers(3)}, {0.2, {}}}, true},
        // The contact lasts until the last finger lifts: 0.36 s here.
        {"fingers lifting one by one, slowly",
         {{0.0, fingers(3)}, {0.2, fingers(2)}, {0.3, fingers(1)}, {0.36, {}}},
         false},
        {"fingers lifting one by one", {{0.0, fingers(3)}, {0.2, fingers(2)}, {0.3, fingers(1)}, {0.34, {}}}, true},
        // Records that do not touch end the contact like an empty frame.
        {"lifting to a hover", {{0.0, fingers(3)}, {0.1, hovering}}, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alone, with a single tap registered.
        manager.registerGesture("ThreeFingerTap");
        listener.detections = 0;
        // Every case uses the same times again, so the clock jumps back between cases. That works
        // because registering forgets the counted taps and the last trigger; the test's own
        // counter has to be reset by hand.
        double start = 100.0;
        for (const auto& [at, contacts] : c.frames)
            frame(start + at, contacts);
        EXPECT_EQ(detections(), c.isTap ? 1 : 0);

        // Between two taps of a double tap, well inside the double-tap window: a contact that
        // is not a tap restarts the count, so only a third tap completes the gesture.
        manager.registerGesture("ThreeFingerDoubleTap");
        listener.detections = 0;
        start = 200.0;
        tap(start, start + 0.1);
        for (const auto& [at, contacts] : c.frames)
            frame(start + 0.15 + at, contacts);
        // With the two-finger case, the good tap is released at 200.1, the case ends at 200.25 and
        // the closing tap is released at 200.35. That is 0.25 s after the good tap and inside the
        // 0.45 s window, so the two would pair up if the case had not reset the count.
        const double afterCase = clock->now();
        tap(afterCase + 0.05, afterCase + 0.1);
        if (c.isTap) {
            EXPECT_EQ(detections(), 1) << "the case's tap and the next make a double tap";
        } else {
            EXPECT_EQ(detections(), 0);
            // Released 0.2 s after the closing tap, which was the first of a new count, so this
            // one completes the pair.
            tap(afterCase + 0.2, afterCase + 0.3);
            EXPECT_EQ(detections(), 1);
        }
    }
}

TEST_F(TrackpadRecogniser, DoubleTapGapIsMeasuredBetweenReleases)
{
    manager.registerGesture("ThreeFingerDoubleTap");
    tap(10.0, 10.1);
    tap(10.4, 10.55); // released exactly 0.45 s after the first
    EXPECT_EQ(detections(), 1);

    tap(20.0, 20.1);
    // The fingers land 0.35 s after the first release, inside the window, but lift outside it. The
    // time the second tap spends on the pad therefore counts towards the gap.
    tap(20.45, 20.550001); // a microsecond too late: this tap starts a new count...
    EXPECT_EQ(detections(), 1);
    tap(20.8, 20.9); // ...which this one completes
    EXPECT_EQ(detections(), 2);
}

TEST_F(TrackpadRecogniser, TriggersWithinTheDebounceAreSwallowedButUseUpTheirTaps)
{
    manager.registerGesture("ThreeFingerDoubleTap");
    tap(10.0, 10.05);
    tap(10.1, 10.15); // fires at 10.15
    tap(10.2, 10.25);
    tap(10.3, 10.35); // recognised 0.2 s later: swallowed
    EXPECT_EQ(detections(), 1);
    // Released 0.6 s after the trigger at 10.15, so the debounce no longer hides anything. Had the
    // tap released at 10.35 still counted, this one would follow it by 0.4 s, inside the window,
    // and would fire.
    tap(10.70, 10.75); // the swallowed gesture's taps are gone: this is a first tap again
    EXPECT_EQ(detections(), 1);

    // Exactly 0.6 s after the last trigger, on the debounce clock, fires again.
    manager.registerGesture("ThreeFingerTap");
    tap(30.0, 30.1);
    tap(30.2, 30.3);
    EXPECT_EQ(detections(), 2);
    // The trigger came at 30.1 and the tap released at 30.3 was swallowed. A swallowed tap must
    // not restart the debounce: 30.7 is 0.6 s after the trigger but just 0.4 s after the swallowed
    // tap.
    frame(30.6, fingers(3));
    clock->set(30.7);
    manager.handleContactFrame({}, 30.7);
    EXPECT_EQ(detections(), 3);
}

TEST_F(TrackpadRecogniser, DebounceFollowsTheInjectedClockNotTheFrameTimes)
{
    manager.registerGesture("ThreeFingerTap");
    // The clock stays at 500 for both taps. By their frame times they are 5 s apart and both would
    // be announced; by the clock no time has passed, so the second is swallowed.
    clock->set(500.0);
    manager.handleContactFrame(fingers(3), 10.0);
    manager.handleContactFrame({}, 10.1);
    // Frames five seconds later, but the clock has not moved on.
    manager.handleContactFrame(fingers(3), 15.0);
    manager.handleContactFrame({}, 15.1);
    EXPECT_EQ(detections(), 1);
}

// Without the reset both halves would come out differently: releases at 10.1 and 10.3 would make a
// double tap, and the single tap at 20.3 would fall within the 0.6 s debounce of the one at 20.1.
TEST_F(TrackpadRecogniser, RegisteringAgainForgetsCountedTapsAndTheLastTrigger)
{
    manager.registerGesture("ThreeFingerDoubleTap");
    tap(10.0, 10.1);
    manager.registerGesture("ThreeFingerDoubleTap");
    tap(10.2, 10.3);
    EXPECT_EQ(detections(), 0);

    manager.registerGesture("ThreeFingerTap");
    tap(20.0, 20.1);
    manager.registerGesture("ThreeFingerTap");
    tap(20.2, 20.3);
    EXPECT_EQ(detections(), 2);
}

TEST_F(TrackpadRecogniser, RecordedStreamsThroughTheAssembler)
{
    struct Case {
        const char* fixture;
        const char* gesture;
        int detections;
    };
    const Case cases[] = {
        {"three-finger-tap.events", "ThreeFingerTap", 1},
        {"three-finger-tap.events", "ThreeFingerDoubleTap", 0},
        {"three-finger-double-tap.events", "ThreeFingerDoubleTap", 1},
        // Two taps 0.3 s apart: the second falls in the debounce.
        {"three-finger-double-tap.events", "ThreeFingerTap", 1},
        {"two-slot-triple-tap.events", "ThreeFingerTap", 1},
        {"moving-finger.events", "ThreeFingerTap", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fixture << " as " << c.gesture);
        QString error;
        const auto recorded = quorbi::testing::loadTouchEventFixture(QString::fromLatin1(c.fixture), &error);
        ASSERT_TRUE(recorded.has_value()) << error.toStdString();
        // Registering clears the count and the debounce, so the recordings do not affect one
        // another, whatever their timestamps are.
        manager.registerGesture(QString::fromLatin1(c.gesture));
        listener.detections = 0;
        // A new assembler for each recording, built with that pad's geometry, so that no contact
        // is carried over from the one before.
        touch::TouchFrameAssembler assembler(recorded->geometry);
        for (const input_event& event : recorded->events) {
            // Many events merely update the assembler; a frame comes out when an event completes
            // one.
            if (const auto assembled = assembler.feed(event))
                frame(assembled->timestamp, assembled->contacts);
        }
        EXPECT_EQ(detections(), c.detections);
    }
}

TEST_F(TrackpadRecogniser, TapCompletedAcrossADroppedReport)
{
    // Three fingers were down when the kernel dropped events; read again, the pad is empty.
    QString error;
    const auto recorded = quorbi::testing::loadTouchEventFixture("dropped-report.events", &error);
    ASSERT_TRUE(recorded.has_value()) << error.toStdString();
    manager.registerGesture("ThreeFingerTap");
    touch::TouchFrameAssembler assembler(recorded->geometry);
    for (const input_event& event : recorded->events) {
        if (const auto assembled = assembler.feed(event))
            frame(assembled->timestamp, assembled->contacts);
    }
    // The assembler now needs the pad's actual state before it can go on. The recogniser has seen
    // the fingers land but not lift, so nothing has been announced.
    ASSERT_TRUE(assembler.needsResync());
    EXPECT_EQ(detections(), 0);

    // The pad as read again: five slots left at their defaults, with no finger on any of them.
    touch::TouchpadState empty;
    empty.touchSlots.resize(5);
    // resync() turns that state into an ordinary frame. As nobody touches the pad in it, it ends
    // the contact begun before the drop, and 200.05 has to lie within 0.35 s of the landing for
    // that to be a tap.
    const touch::ContactFrame resynced = assembler.resync(empty, 200.05);
    frame(resynced.timestamp, resynced.contacts);
    EXPECT_EQ(detections(), 1);
}

namespace {

// A touchpad that records what is done to it and delivers frames on demand.
class FakeTouchpad final : public touch::TouchpadDevice {
public:
    FakeTouchpad(QString path, QStringList* journal)
        : m_path(std::move(path))
        , m_journal(journal)
    {
    }
    // Journalled so that tests can tell a pad that was stopped from one that nobody holds any
    // more. The journal is written even here, so it has to outlive the pad.
    ~FakeTouchpad() override { m_journal->append("release " + m_path); }

    QString path() const override { return m_path; }
    void start(FrameHandler handler) override
    {
        m_handler = std::move(handler);
        m_journal->append("start " + m_path);
    }
    void stop() override
    {
        // From here on deliver() does nothing. A test that wants a frame to arrive after the stop
        // must have copied the handler beforehand.
        m_handler = nullptr;
        m_journal->append("stop " + m_path);
    }

    // What the pad would read next, if it is started.
    void deliver(const touch::ContactFrame& frame) const
    {
        if (m_handler)
            m_handler(frame);
    }
    const FrameHandler& handler() const { return m_handler; }

private:
    QString m_path;
    QStringList* m_journal;
    FrameHandler m_handler;
};

// What the fake facility answers, shared between the test and the loaded facility.
struct FakeFacility {
    // The stages at which a start can fail: `unavailable` at loading and `noList` at listing,
    // while `devices` gives one pad for each of `paths` and so an empty list when there are none.
    enum class Answer { unavailable, noList, devices };
    Answer answer = Answer::devices;
    QStringList paths{"/dev/input/event5"};
    QStringList problems;
    int loads = 0;
    int lists = 0;
    QStringList journal;
    // Weak, so that this record keeps no pad alive and "release" enters the journal when the last
    // real holder lets go.
    std::vector<std::weak_ptr<FakeTouchpad>> made;

    // Reads the facility's answer at each listing instead of copying it at loading, so a test can
    // change what a loaded facility reports.
    class Support final : public touch::TouchpadSupport {
    public:
        explicit Support(FakeFacility* facility)
            : m_facility(facility)
        {
        }
        std::optional<std::vector<std::shared_ptr<touch::TouchpadDevice>>> createList(QStringList* problems) override
        {
            ++m_facility->lists;
            *problems = m_facility->problems;
            if (m_facility->answer == Answer::noList)
                return std::nullopt;
            std::vector<std::shared_ptr<touch::TouchpadDevice>> devices;
            for (const QString& path : m_facility->paths) {
                auto device = std::make_shared<FakeTouchpad>(path, &m_facility->journal);
                m_facility->made.push_back(device);
                devices.push_back(device);
            }
            return devices;
        }

    private:
        FakeFacility* m_facility;
    };

    // The function refers back to this object, which must outlive each manager using it. `loads`
    // counts failed tries as well.
    TrackpadGestureManager::SupportLoader loader()
    {
        return [this](QString* reason) -> std::unique_ptr<touch::TouchpadSupport> {
            ++loads;
            if (answer == Answer::unavailable) {
                *reason = QStringLiteral("/dev/input does not exist");
                return nullptr;
            }
            return std::make_unique<Support>(this);
        };
    }

    // The index runs over the pads of all listings in the order they were made, not over one
    // manager's. It gives null once the pad has been released, and at() throws for one that was
    // not made.
    std::shared_ptr<FakeTouchpad> device(std::size_t index) const { return made.at(index).lock(); }
};

const QString unavailableText =
    "TrackpadGestureManager: MultitouchSupport unavailable — three-finger tap trigger cannot start";
const QString noListText = "TrackpadGestureManager: MTDeviceCreateList returned nil — no multitouch trackpad available";
const QString noDeviceText = "TrackpadGestureManager: No multitouch trackpad found — three-finger tap trigger "
                             "requires a Multi-Touch trackpad";

// Searches the debug lines too, so that it finds explanations as well as errors.
int countLogged(const QString& message)
{
    int count = 0;
    for (const LoggedLine& line : hotkeyLog(true))
        count += line.message == message ? 1 : 0;
    return count;
}

touch::ContactFrame frameOf(double t, std::vector<touch::TouchContact> contacts)
{
    return touch::ContactFrame{t, std::move(contacts)};
}

class TrackpadListening : public ::testing::Test {
protected:
    void SetUp() override { log::LogStore::shared().clear(); }

    // The managers made here share the clock, the facility and `active`, and all report to
    // `listener`. A null `gesture` leaves the manager without a registration.
    std::unique_ptr<TrackpadGestureManager> makeManager(const char* gesture = "ThreeFingerTap")
    {
        auto manager = std::make_unique<TrackpadGestureManager>(clock, facility.loader(), active);
        listener.listenTo(*manager);
        if (gesture)
            manager->registerGesture(QString::fromLatin1(gesture));
        return manager;
    }
    int detections()
    {
        QCoreApplication::processEvents();
        return listener.detections;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Shared by every manager of a test, as the program shares one.
    std::shared_ptr<ActiveTrackpadManager> active = std::make_shared<ActiveTrackpadManager>();
    // Loaders and pads point into this, so tests keep their managers in local variables, which are
    // gone before the fixture is.
    FakeFacility facility;
    GestureCounter listener;
};

} // namespace

TEST_F(TrackpadListening, StartsEveryTouchpadInOrderAndFeedsTheRecogniser)
{
    facility.paths = {"/dev/input/event3", "/dev/input/event7"};
    auto manager = makeManager();
    log::LogStore::shared().clear();
    manager->startListening();

    EXPECT_TRUE(manager->isListening());
    EXPECT_EQ(manager->deviceCount(), 2u);
    EXPECT_EQ(facility.journal, QStringList({"start /dev/input/event3", "start /dev/input/event7"}));
    EXPECT_EQ(
        hotkeyLog(),
        (std::vector<LoggedLine>{
            {log::LogLevel::Info, "TrackpadGestureManager: Listening for ThreeFingerTap on 2 trackpad device(s)"}}));

    // Frames of either pad reach the recogniser.
    const auto second = facility.device(1);
    // The pad at index 1 is event7, so this shows that the pads after the first are connected too.
    second->deliver(frameOf(5.0, fingers(3)));
    second->deliver(frameOf(5.1, {}));
    EXPECT_EQ(detections(), 1);

    // Already listening: nothing is listed or started again.
    manager->startListening();
    EXPECT_EQ(facility.lists, 1);
    EXPECT_EQ(facility.journal.size(), 2);
}

TEST_F(TrackpadListening, StopStopsAndReleasesEveryTouchpadAndDetachesTheRecogniser)
{
    auto manager = makeManager();
    manager->startListening();
    // Holding the pad keeps it alive past the stop, which is why the journal below has its "stop"
    // but no "release".
    const auto pad = facility.device(0);
    // A copy, because stop() clears the pad's own handler. Calling it later plays the part of a
    // frame already on its way.
    const touch::TouchpadDevice::FrameHandler kept = pad->handler();
    facility.journal.clear();

    manager->stopListening();
    EXPECT_FALSE(manager->isListening());
    EXPECT_EQ(manager->deviceCount(), 0u);
    EXPECT_EQ(facility.journal, QStringList({"stop /dev/input/event5"}));

    // A frame still in flight after the stop goes nowhere.
    kept(frameOf(5.0, fingers(3)));
    kept(frameOf(5.1, {}));
    EXPECT_EQ(detections(), 0);

    // Registration changes do not touch listening either way.
    manager->startListening();
    manager->unregisterGesture();
    EXPECT_TRUE(manager->isListening());
    manager->registerGesture("ThreeFingerDoubleTap");
    EXPECT_TRUE(manager->isListening());

    // Going away stops listening.
    facility.journal.clear();
    manager.reset();
    // This is the pad of the second start, which nobody but the manager holds. It is stopped first
    // and released after, so no pad goes away while still started.
    EXPECT_EQ(facility.journal, QStringList({"stop /dev/input/event5", "release /dev/input/event5"}));
}

TEST_F(TrackpadListening, NothingStartsWithoutARegisteredGesture)
{
    auto manager = makeManager(nullptr);
    manager->startListening();
    EXPECT_FALSE(manager->isListening());
    // The registration is looked at before anything else, so the facility is not even loaded.
    EXPECT_EQ(facility.loads, 0);
}

TEST_F(TrackpadListening, EachStartFailureIsLoggedOnceUntilAStartSucceeds)
{
    struct Case {
        FakeFacility::Answer answer;
        QStringList paths;
        QString message;
    };
    const Case cases[] = {
        {FakeFacility::Answer::unavailable, {"/dev/input/event5"}, unavailableText},
        {FakeFacility::Answer::noList, {"/dev/input/event5"}, noListText},
        {FakeFacility::Answer::devices, {}, noDeviceText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        log::LogStore::shared().clear();
        facility.answer = c.answer;
        facility.paths = c.paths;
        auto manager = makeManager();
        manager->startListening();
        // Fails in the same way as the start before it but must not log the error again.
        manager->startListening();
        EXPECT_FALSE(manager->isListening());
        EXPECT_EQ(countLogged(c.message), 1);
        for (const log::LogEntry& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
            if (entry.message == c.message) {
                EXPECT_EQ(entry.level, log::LogLevel::Error);
                EXPECT_EQ(entry.category, QStringLiteral("hotkey"));
            }
        }

        // A successful start re-arms the warning.
        facility.answer = FakeFacility::Answer::devices;
        facility.paths = {"/dev/input/event5"};
        manager->startListening();
        ASSERT_TRUE(manager->isListening());
        // Needed because a start while already listening returns without listing anything, and the
        // failure below would not be met.
        manager->stopListening();
        facility.answer = c.answer;
        facility.paths = c.paths;
        // Once loaded the facility is kept, so it cannot be found missing again.
        if (c.answer == FakeFacility::Answer::unavailable)
            continue;
        manager->startListening();
        EXPECT_EQ(countLogged(c.message), 2);
    }
}

// Each settings save registers the gesture again and restarts listening, as the coordinator does:
// a machine without touchpad input says so once, not on every save.
TEST_F(TrackpadListening, AFailedLoadIsRetriedButExplainedOnceASuccessfulOneIsKept)
{
    facility.answer = FakeFacility::Answer::unavailable;
    auto manager = makeManager();
    manager->startListening();
    for (int save = 0; save < 2; ++save) {
        // Neither registering again nor stopping may re-arm the warning, or each save would log it
        // anew.
        ASSERT_TRUE(manager->registerGesture("ThreeFingerTap"));
        manager->stopListening();
        manager->startListening();
    }
    // One load for the first start and one for each of the two saves, 1 + 2 = 3: a failed load is
    // tried again each time although its texts appear once.
    EXPECT_EQ(facility.loads, 3);
    EXPECT_EQ(countLogged("TrackpadGestureManager: touchpad input unavailable: /dev/input does not exist"), 1);
    EXPECT_EQ(countLogged(unavailableText), 1);

    facility.answer = FakeFacility::Answer::devices;
    manager->startListening();
    manager->stopListening();
    manager->startListening();
    // The fourth load succeeds and its facility is kept. The restart lists the pads a second time
    // but needs no fifth load.
    EXPECT_EQ(facility.loads, 4);
    EXPECT_EQ(facility.lists, 2);
}

TEST_F(TrackpadListening, UnreadableTouchpadsAreExplainedAtDebugLevel)
{
    facility.paths = {};
    facility.problems = {"/dev/input/event5: Permission denied"};
    auto manager = makeManager();
    manager->startListening();
    // A pad that cannot be read is missing from the list, so the error is the same as with no pad
    // at all; the debug line below carries the reason.
    EXPECT_EQ(countLogged(noDeviceText), 1);
    const auto lines = hotkeyLog(true);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  LoggedLine{log::LogLevel::Debug,
                             "TrackpadGestureManager: cannot read touchpad: /dev/input/event5: Permission denied"}),
        lines.end());
}

TEST_F(TrackpadListening, FramesGoToTheManagerThatStartedLast)
{
    auto first = makeManager();
    first->startListening();
    const auto firstPad = facility.device(0);
    GestureCounter secondListener;
    auto second = makeManager();
    // makeManager() has connected the shared listener to this manager as well. Undoing that gives
    // each manager its own counter, which shows who recognised the tap.
    QObject::disconnect(second.get(), nullptr, &listener, nullptr);
    secondListener.listenTo(*second);
    second->startListening();

    // The pad was started by the first manager, yet the second one recognises the tap: frames go
    // by way of the shared `active` to whichever manager started last.
    firstPad->deliver(frameOf(5.0, fingers(3)));
    firstPad->deliver(frameOf(5.1, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.detections, 0);
    EXPECT_EQ(secondListener.detections, 1);

    // The first one stopping does not take the frames from the second.
    first->stopListening();
    // The clock has stood still since the first tap, so without this step the next would be
    // swallowed by the 0.6 s debounce, even with frame times 2 s later.
    clock->advance(1.0);
    const auto secondPad = facility.device(1);
    secondPad->deliver(frameOf(7.0, fingers(3)));
    secondPad->deliver(frameOf(7.1, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(secondListener.detections, 2);
}

// The real facility over a device directory of the test's making.
TEST(TrackpadDeviceFailures, LogTheirTexts)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("empty"));
    ASSERT_TRUE(QDir(root.path()).mkdir("unreadable"));
    {
        // An ordinary file named like an event device can be opened but refuses the device's ioctl
        // calls, and a file in place of a directory cannot be listed. Both failures can thus be
        // had without a real device.
        QFile file(root.filePath("unreadable/event0"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QFile notADirectory(root.filePath("file"));
        ASSERT_TRUE(notADirectory.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* directory;
        QString message;
        QString detail;
    };
    // The ends of the details are the C library's error texts, so they depend on its wording. An
    // empty detail stands for a directory that was read without trouble.
    const Case cases[] = {
        {"missing", unavailableText,
         "TrackpadGestureManager: touchpad input unavailable: " + root.filePath("missing") + " does not exist"},
        {"file", noListText,
         "TrackpadGestureManager: cannot read touchpad: " + root.filePath("file") + ": Not a directory"},
        {"empty", noDeviceText, QString()},
        {"unreadable", noDeviceText,
         "TrackpadGestureManager: cannot read touchpad: " + root.filePath("unreadable/event0")
             + ": Inappropriate ioctl for device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        log::LogStore::shared().clear();
        const QString directory = root.filePath(QString::fromLatin1(c.directory));
        // The path is copied into the loader, which runs later, when startListening() needs the
        // facility.
        TrackpadGestureManager manager(std::make_shared<FakeClock>(), [directory](QString* reason) {
            return touch::TouchpadReader::load(std::make_unique<touch::SystemTouchpadDiscovery>(directory, false),
                                               reason);
        });
        manager.registerGesture("ThreeFingerTap");
        log::LogStore::shared().clear();
        manager.startListening();
        EXPECT_FALSE(manager.isListening());
        std::vector<QString> messages;
        for (const LoggedLine& line : hotkeyLog(true))
            messages.push_back(line.message);
        std::vector<QString> expected;
        // The detail is logged before the general error, and the order matters because the whole
        // lists are compared.
        if (!c.detail.isEmpty())
            expected.push_back(c.detail);
        expected.push_back(c.message);
        EXPECT_EQ(messages, expected);
    }
}
