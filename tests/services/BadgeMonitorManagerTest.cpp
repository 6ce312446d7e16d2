// The badge monitor over a scripted detection source: when a result lands, which results are
// dropped, and when listeners hear of one.
#include "services/BadgeMonitorManager.h"
#include "services/BadgeDetecting.h"
#include "shared/AppLogger.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using namespace quorbi;

namespace {

// Answers each detection with the next scripted list (the last one again once they run out).
class ScriptedDetection : public BadgeDetecting {
public:
    // With results A and B, successive calls give A, B, B, B: the last list is kept and not taken.
    // With no results at all the answer is an empty list.
    QList<BadgeInfo> detectBadges() override
    {
        ++calls;
        if (results.isEmpty())
            return {};
        return results.size() > 1 ? results.takeFirst() : results.first();
    }
    QList<QList<BadgeInfo>> results;
    // Counted before the script is looked at, so a detection that finds nothing counts too. Tests
    // use it to tell a check that never detected from one whose result was dropped.
    int calls = 0;
};

// Records the badges a monitor announces, while it lives.
class BadgeRecorder : public QObject {
public:
    void listenTo(BadgeMonitoring& monitor)
    {
        // With the recorder as context object, destroying it ends the connection; the test with a
        // destroyed listener depends on this.
        connect(&monitor, &BadgeMonitoring::badgesUpdated, this,
                [this](const QHash<QString, BadgeInfo>& badges) { updates.append(badges); });
    }
    QList<QHash<QString, BadgeInfo>> updates;
};

// Goes through BadgeInfo::make, which shortens the text, so badges made from 12, 14 and 9+ compare
// equal. The table of steps below relies on that.
BadgeInfo badge(const char* id, const char* text)
{
    return BadgeInfo::make(QString::fromLatin1(id), QString::fromLatin1(text));
}

// insert replaces an earlier value under the same key, so a repeated program keeps its last badge,
// the same rule the monitor is held to.
QHash<QString, BadgeInfo> keyed(const QList<BadgeInfo>& badges)
{
    QHash<QString, BadgeInfo> map;
    for (const BadgeInfo& b : badges)
        map.insert(b.bundleIdentifier, b);
    return map;
}

// processEvents handles what is pending and returns without waiting for more; the second call
// covers work queued while the first one ran.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class BadgeMonitorTest : public ::testing::Test {
protected:
    BadgeMonitorTest() { listener.listenTo(monitor); }

    ScriptedDetection detection;
    BadgeRecorder listener;
    // Declared after the detection it refers to, so it is built later and destroyed first.
    BadgeMonitorManager monitor{detection, AppLogger::badge()};
};

TEST_F(BadgeMonitorTest, AResultLandsOnALaterTurnAndAnUnchangedOneIsNotReported)
{
    detection.results = {{badge("org.gnome.Evolution", "3")}};
    monitor.checkBadges();
    EXPECT_TRUE(listener.updates.isEmpty()) << "checkBadges returns before the result lands";
    // The check counts as active from the call until its result lands, which is what callers can
    // wait on.
    EXPECT_TRUE(monitor.hasActiveCheck());
    settle();
    ASSERT_EQ(listener.updates.size(), 1);
    EXPECT_EQ(listener.updates.first(), keyed({badge("org.gnome.Evolution", "3")}));
    EXPECT_FALSE(monitor.hasActiveCheck());

    monitor.checkBadges();
    settle();
    EXPECT_EQ(listener.updates.size(), 1) << "the same set again is no change";
    // The second check did detect, so the silence comes from comparing the sets and not from
    // skipping the work.
    EXPECT_EQ(detection.calls, 2);
}

TEST_F(BadgeMonitorTest, ChangesAreReportedWithTheWholeNewSet)
{
    // The steps run in sequence on one monitor, and `reported` is relative to the set the step
    // before left behind. Moving or removing a step can change what the next one must expect.
    struct Step {
        const char* what;
        QList<BadgeInfo> found;
        bool reported;
        QHash<QString, BadgeInfo> current;
    };
    // In the fifth step both the order and the raw text differ, but 14 is shown as 9+ just as 12
    // was, so the set is equal and nothing is reported.
    const Step steps[] = {
        {"nothing found at the start", {}, false, {}},
        {"a first badge", {badge("mail", "3")}, true, keyed({badge("mail", "3")})},
        {"a text that changes", {badge("mail", "12")}, true, keyed({badge("mail", "9+")})},
        {"a second application",
         {badge("mail", "12"), badge("chat", "1")},
         true,
         keyed({badge("mail", "9+"), badge("chat", "1")})},
        {"the same two in another order",
         {badge("chat", "1"), badge("mail", "14")},
         false,
         keyed({badge("mail", "9+"), badge("chat", "1")})},
        {"one application twice: the later record wins",
         {badge("chat", "1"), badge("chat", "2")},
         true,
         keyed({badge("chat", "2")})},
        {"all cleared", {}, true, {}},
    };
    for (const Step& step : steps) {
        detection.results = {step.found};
        const qsizetype before = listener.updates.size();
        monitor.checkBadges();
        settle();
        EXPECT_EQ(listener.updates.size() - before, step.reported ? 1 : 0) << step.what;
        // EXPECT_EQ does not end the test, so after a missing report this guard keeps last() from
        // reading an empty list or an older step's set.
        if (step.reported && listener.updates.size() > before) {
            EXPECT_EQ(listener.updates.last(), step.current) << step.what;
        }
        // Checked for unreported steps too: the set must be right whether or not listeners heard
        // of it.
        EXPECT_EQ(monitor.currentBadges(), step.current) << step.what;
    }
}

TEST_F(BadgeMonitorTest, ANewerCheckOrAStopDropsTheOlderResult)
{
    detection.results = {{badge("mail", "1")}};
    monitor.checkBadges();
    monitor.checkBadges();
    settle();
    EXPECT_EQ(listener.updates.size(), 1) << "one result lands, not two";
    // Detection happens when the check's turn comes and not inside checkBadges, so a check
    // overtaken before then costs nothing.
    EXPECT_EQ(detection.calls, 1) << "the overtaken check does not even detect";

    detection.results = {{badge("third", "3")}};
    monitor.checkBadges();
    monitor.stopMonitoring();
    settle();
    EXPECT_EQ(listener.updates.size(), 1) << "a check overtaken by a stop never lands";
    // The stop also drops the mail badge that had landed earlier, not only the pending result.
    EXPECT_TRUE(monitor.currentBadges().isEmpty());
    EXPECT_FALSE(monitor.hasActiveCheck());
}

// A listener keeps showing what it was last told while the ring is hidden: the first result
// after a stop is reported even when it equals the emptied set, so a badge cleared meanwhile goes.
TEST_F(BadgeMonitorTest, TheFirstResultAfterAStopIsAlwaysReported)
{
    detection.results = {{badge("mail", "3")}};
    monitor.checkBadges();
    settle();
    ASSERT_EQ(listener.updates.size(), 1);

    monitor.stopMonitoring();
    EXPECT_EQ(listener.updates.size(), 1) << "stopping tells listeners nothing";
    detection.results = {{}};
    // The stop emptied the set and this result is empty as well, so a plain comparison would find
    // no change and listeners would go on showing mail.
    monitor.checkBadges();
    settle();
    ASSERT_EQ(listener.updates.size(), 2) << "the cleared badge must reach listeners";
    EXPECT_TRUE(listener.updates.last().isEmpty());

    monitor.checkBadges();
    settle();
    EXPECT_EQ(listener.updates.size(), 2) << "after that, only changes are reported";

    // This check makes the third report. The stop and the check after it make the fourth, with the
    // scripted answer unchanged.
    detection.results = {{badge("mail", "3")}};
    monitor.checkBadges();
    settle();
    monitor.stopMonitoring();
    monitor.checkBadges();
    settle();
    ASSERT_EQ(listener.updates.size(), 4) << "the same badges as before the stop are reported too";
    EXPECT_EQ(listener.updates.last(), keyed({badge("mail", "3")}));
}

TEST_F(BadgeMonitorTest, ADestroyedListenerIsSkippedAndTheSetStillKept)
{
    // The fixture's own recorder is cut off first, which leaves the one destroyed below as the
    // only listener. The result then lands with nobody connected.
    QObject::disconnect(&monitor, nullptr, &listener, nullptr);
    auto gone = std::make_unique<BadgeRecorder>();
    gone->listenTo(monitor);
    gone.reset();

    detection.results = {{badge("mail", "3")}};
    monitor.checkBadges();
    settle();
    EXPECT_EQ(monitor.currentBadges(), keyed({badge("mail", "3")}));
    EXPECT_TRUE(listener.updates.isEmpty());
}

TEST(BadgeMonitorLifetime, AMonitorGoneBeforeItsResultLandsLeavesNothingBehind)
{
    ScriptedDetection detection;
    BadgeRecorder listener;
    {
        // The detection and the recorder are declared outside this block and outlive the monitor,
        // so they can show whether the pending check still ran after it was gone.
        BadgeMonitorManager monitor(detection, AppLogger::badge());
        listener.listenTo(monitor);
        detection.results = {{badge("mail", "3")}};
        monitor.checkBadges();
    }
    settle();
    // A check that survived its monitor would have called the detection during settle.
    EXPECT_EQ(detection.calls, 0);
    EXPECT_TRUE(listener.updates.isEmpty());
}

} // namespace
