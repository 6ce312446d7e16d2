// The key-chord recorder fields on their own: a bound text, the manual scheduler, keys sent to
// the focused field as the window would deliver them.
#include "settings/shortcuts/FilterHotkeyRecorderView.h"
#include "settings/shortcuts/HotkeyRecorderView.h"
#include "settings/shortcuts/RecorderClearButton.h"
#include "settings/shortcuts/RecorderFieldLabel.h"
#include "triggers/KeyboardRecordingHelper.h"

#include "support/ManualScheduler.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Runs the hot-key field and the filter field through the base class they share, with one string
// as the bound text and a scheduler moved by hand. A click or a key starts a recording, keys go to
// whichever widget has focus, and a detected chord is committed once its delay has passed. A chord
// that conflicts is refused with a message; any other is written, reported and ends the recording.
// What differs between the two fields is held in a parameter table, and the remaining tests cover
// cancelling, clearing, deletion and restarts.
enum class Kind { hotkey, filter };

// Counts the key presses that reach the object it watches.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // Returning false lets the event go on, so counting does not change what the test
        // observes.
        return false;
    }
};

// Keeps the bound text and one ordered log of signals for whichever field a test creates. The
// window stays hidden until make() has added that field.
class RecorderFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        new QVBoxLayout(&window);
        // A second widget that can take focus, needed to make the recorder lose it.
        other = new QLineEdit(&window);
        window.layout()->addWidget(other);
    }

    // Creates the field, connects its signals and shows the window, in that order, so nothing the
    // field reports is missed. The window becomes the owner.
    KeyChordRecorderField* make(Kind kind)
    {
        TextBinding binding{[this] { return stored; },
                            [this](const QString& text) {
                                stored = text;
                                writes << text;
                            }};
        KeyChordRecorderField* field = nullptr;
        if (kind == Kind::hotkey)
            field = new HotkeyRecorderView(std::move(binding), scheduler, &window);
        else
            field = new FilterHotkeyRecorderView(std::move(binding), scheduler, &window);
        window.layout()->addWidget(field);
        QObject::connect(field, &KeyChordRecorderField::hotkeyChanged,
                         [this](const QString& text) { reports << "changed:" + text; });
        QObject::connect(field, &KeyChordRecorderField::recordingStarted, [this] { reports << "started"; });
        QObject::connect(field, &KeyChordRecorderField::recordingEnded, [this] { reports << "ended"; });
        window.show();
        QApplication::setActiveWindow(&window);
        // A fatal assertion cannot be used in a function that returns a value, so a window that
        // fails to activate is recorded as a failure and the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return field;
    }

    void click(KeyChordRecorderField* field) { QTest::mouseClick(field->label(), Qt::LeftButton); }
    // A key press at the focus widget, then the recording's processing turn.
    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, static_cast<Qt::Key>(key), modifiers);
        QCoreApplication::processEvents();
    }
    // Moves the clock by exactly the commit delay, 300 ms as the 299 ms and 1 ms steps further
    // down show. It must follow type(), which lets the recording see the key and start the delay.
    void commit() { scheduler.advance(triggers::KeyboardRecordingHelper::commitDelay); }

    ManualScheduler scheduler;
    // Before the window: a field that is still recording reports its end when it goes.
    QString stored = QStringLiteral("⌥Space");
    QStringList writes;
    QStringList reports;
    QWidget window;
    QLineEdit* other = nullptr;
};

// One row for each kind of field. The same steps run for both, and the row says where their
// results part.
struct DifferenceCase {
    const char* name;
    Kind kind;
    const char* prompt;
    const char* bareKey; // what a bare K records; "" nothing
    const char* conflictingText; // the main hot key, or an entry of the existing hot keys
    const char* message;
    // Whether starting a new recording takes down a conflict message that is still showing.
    bool startHidesMessage;
};

// Makes a failing case print its name instead of the bytes of the struct.
void PrintTo(const DifferenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldDifferences : public RecorderFields, public ::testing::WithParamInterface<DifferenceCase> { };

TEST_P(FieldDifferences, PromptBareKeysConflictAndMessage)
{
    const DifferenceCase& c = GetParam();
    KeyChordRecorderField* field = make(c.kind);
    const QString conflicting = QString::fromUtf8(c.conflictingText);
    // The two kinds learn of conflicts differently: the hot-key field from a list, where the
    // conflicting entry is deliberately not the first, the filter field from the single main hot
    // key.
    if (auto* hotkey = qobject_cast<HotkeyRecorderView*>(field))
        hotkey->setExistingHotkeys({QStringLiteral("⌃A"), conflicting});
    else
        static_cast<FilterHotkeyRecorderView*>(field)->setMainHotkey(conflicting);

    click(field);
    EXPECT_TRUE(field->isRecording());
    EXPECT_EQ(field->labelText(), QString::fromUtf8(c.prompt));
    EXPECT_EQ(field->label()->text(), QString::fromUtf8(c.prompt));

    // A bare key.
    type(Qt::Key_K);
    commit();
    // An empty expectation means the bare key is not enough and the recording keeps waiting. The
    // filter field takes K at once and is idle afterwards, so it needs another click below.
    if (*c.bareKey) {
        EXPECT_EQ(stored, QString::fromUtf8(c.bareKey));
        EXPECT_FALSE(field->isRecording());
    } else {
        EXPECT_TRUE(field->isRecording());
        EXPECT_EQ(stored, QStringLiteral("⌥Space"));
    }

    // The conflicting chord (⌘F): refused, text restored, message shown.
    if (!field->isRecording())
        click(field);
    // Drops what the first half reported, such as "started" for both kinds and the accepted K of
    // the filter field, so the check below sees the refusal alone.
    reports.clear();
    type(Qt::Key_F, Qt::MetaModifier);
    commit();
    EXPECT_FALSE(field->isRecording());
    EXPECT_TRUE(field->showsValidationError());
    EXPECT_TRUE(field->messageLabel()->isVisible());
    EXPECT_EQ(field->messageLabel()->text(), QString::fromUtf8(c.message));
    EXPECT_EQ(reports, QStringList{"ended"}) << "no change is reported";

    // A new recording within the message's time.
    click(field);
    // The two fields part here: the hot-key field keeps its message through the new recording, the
    // filter field hides it.
    EXPECT_EQ(field->showsValidationError(), !c.startHidesMessage);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, FieldDifferences, ::testing::Values(
    DifferenceCase{"hot-key field", Kind::hotkey, "Press keys...", "", "⌘F", "This hotkey is already in use", false},
    DifferenceCase{"filter field", Kind::filter, "Press any key...", "K", "⌘F", "Cannot use same key as main menu hotkey",
                   true}));
// clang-format on

TEST_F(RecorderFields, AcceptedChordIsWrittenThenReportedThenTheRecordingEnds)
{
    KeyChordRecorderField* field = make(Kind::hotkey);
    click(field);
    // The text lists the modifiers in a fixed order, Shift before Command, whatever order they are
    // combined in here.
    type(Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->labelText(), QStringLiteral("⇧⌘K")) << "shown while waiting for the commit";
    scheduler.advance(299ms);
    EXPECT_EQ(stored, QStringLiteral("⌥Space"));
    scheduler.advance(1ms);
    EXPECT_EQ(stored, QStringLiteral("⇧⌘K"));
    // Listeners are told of the change before the end, so the new text is already in place when
    // the recording closes.
    EXPECT_EQ(reports, (QStringList{"started", "changed:⇧⌘K", "ended"}));
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(field->label()->text(), QStringLiteral("⇧⌘K"));
}

TEST_F(RecorderFields, EscapeRestoresTheTextAndNeverReachesTheWindow)
{
    KeyChordRecorderField* field = make(Kind::filter);
    stored = QStringLiteral("Z");
    field->refresh();
    click(field);
    // The text changes behind the field's back during the recording. Escape still brings back "Z",
    // which shows that the value is remembered at the start and written back, not merely left
    // alone.
    stored = QStringLiteral("changed meanwhile");
    KeyCounter keys;
    // Watching both the window and the label shows that the press was consumed before either saw
    // it. Otherwise Escape could also close a surrounding dialog.
    window.installEventFilter(&keys);
    field->label()->installEventFilter(&keys);
    // Command is held as well, so Escape cancels with a modifier too and is not recorded as a
    // chord.
    type(Qt::Key_Escape, Qt::MetaModifier);
    EXPECT_EQ(keys.presses, 0);
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(stored, QStringLiteral("Z"));
    EXPECT_EQ(reports, (QStringList{"started", "ended"}));
    EXPECT_FALSE(field->recordingHelper());
}

TEST_F(RecorderFields, ConflictMessageTimerIsNeverCancelled)
{
    // The cast holds because make() builds exactly this type for the filter kind; the main hot key
    // can be set on this type alone.
    auto* field = static_cast<FilterHotkeyRecorderView*>(make(Kind::filter));
    field->setMainHotkey(QStringLiteral("F"));
    click(field);
    type(Qt::Key_F);
    commit();
    ASSERT_TRUE(field->showsValidationError());
    // The clock now stands at 1.8 s, half a second before the first message is due to go.
    scheduler.advance(1500ms);
    // A second refusal 1.5 s after the first: the first's timer clears both.
    click(field);
    type(Qt::Key_F);
    commit();
    ASSERT_TRUE(field->showsValidationError());
    // The first refusal came at 0.3 s, the second at 2.1 s: the message goes at 2.3 s.
    scheduler.advance(199ms);
    EXPECT_TRUE(field->showsValidationError());
    scheduler.advance(1ms);
    EXPECT_FALSE(field->showsValidationError());
    EXPECT_FALSE(field->messageLabel()->isVisible());
    // Exact text: ⌥F is another key.
    click(field);
    // The earlier conflict leaves nothing behind: a different chord is accepted straight away in
    // the same field.
    type(Qt::Key_F, Qt::AltModifier);
    commit();
    EXPECT_EQ(stored, QStringLiteral("⌥F"));
    EXPECT_FALSE(field->showsValidationError());
}

TEST_F(RecorderFields, ClearButtonExistsOnlyWhileIdleWithAText)
{
    KeyChordRecorderField* field = make(Kind::hotkey);
    // The fixture starts with a text, so an idle field offers the button from the beginning.
    EXPECT_TRUE(field->clearButton()->isVisible());
    EXPECT_EQ(field->clearButton()->toolTip(), QStringLiteral("Clear hotkey"));
    click(field);
    EXPECT_FALSE(field->clearButton()->isVisible());
    type(Qt::Key_Escape);
    EXPECT_TRUE(field->clearButton()->isVisible());

    reports.clear();
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(stored, QString());
    EXPECT_EQ(reports, QStringList{"changed:"}) << "clearing starts no recording";
    EXPECT_FALSE(field->isRecording());
    EXPECT_FALSE(field->clearButton()->isVisible());
    EXPECT_EQ(field->label()->text(), QStringLiteral("Click to set"));
}

TEST_F(RecorderFields, FocusLossCancelsOnlyAfterTheStartingWindow)
{
    KeyChordRecorderField* field = make(Kind::hotkey);
    click(field);
    ASSERT_TRUE(field->label()->hasFocus());
    // One millisecond short of the starting window, the last moment at which a focus loss is
    // ignored.
    scheduler.advance(99ms);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(field->isRecording()) << "ignored in the first 0.1 s";

    // Focus returns before the window of 100 ms closes with the next step. Without it the later
    // move to the other widget would send no focus event to the label.
    field->label()->setFocus(Qt::MouseFocusReason);
    scheduler.advance(1ms);
    // The window losing activation is not the field losing focus.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(field->label(), &deactivated);
    EXPECT_TRUE(field->isRecording());

    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(stored, QStringLiteral("⌥Space"));
    EXPECT_EQ(reports, (QStringList{"started", "ended"}));
}

TEST_F(RecorderFields, AFieldDeletedWhileRecordingOnlyReportsTheEnd)
{
    KeyChordRecorderField* field = make(Kind::hotkey);
    click(field);
    // From here on a focus loss would cancel, and destroying the focused field causes one. Exactly
    // one "ended" must come out of it.
    scheduler.advance(KeyChordRecorderField::startingWindow);
    ASSERT_TRUE(field->label()->hasFocus());
    delete field;
    // Runs timers that may remain from the field, so a late callback would be caught in the checks
    // below.
    scheduler.runAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (QStringList{"started", "ended"}));
    EXPECT_EQ(stored, QStringLiteral("⌥Space"));
}

TEST_F(RecorderFields, ClickWhileRecordingStartsANewRecording)
{
    KeyChordRecorderField* field = make(Kind::hotkey);
    click(field);
    type(Qt::Key_K, Qt::MetaModifier);
    // Kept for comparing addresses only; the second click replaces this helper, so it must not be
    // used after that.
    triggers::KeyboardRecordingHelper* first = field->recordingHelper();
    click(field);
    EXPECT_NE(field->recordingHelper(), first);
    EXPECT_EQ(field->labelText(), QStringLiteral("Press keys..."));
    // The replaced recording's chord is not committed.
    commit();
    EXPECT_TRUE(field->isRecording());
    EXPECT_EQ(stored, QStringLiteral("⌥Space"));
}

TEST_F(RecorderFields, KeyboardStartsARecordingOnlyWhileIdle)
{
    KeyChordRecorderField* field = make(Kind::hotkey);
    // Focus alone starts nothing; it merely makes the label the target of the Space that follows.
    field->label()->setFocus(Qt::TabFocusReason);
    type(Qt::Key_Space);
    EXPECT_TRUE(field->isRecording());
    scheduler.advance(100ms);
    // A bare Space is passed on by the hot-key recording: it must not restart it.
    triggers::KeyboardRecordingHelper* helper = field->recordingHelper();
    // The hot-key recording has no use for Space without a modifier and lets it through to the
    // label, which starts a recording on Space when idle. The same helper and the single "started"
    // show that it holds back here.
    type(Qt::Key_Space);
    EXPECT_EQ(field->recordingHelper(), helper);
    EXPECT_EQ(reports, QStringList{"started"});
}

TEST_F(RecorderFields, AHostThatIgnoresWritesKeepsShowingItsText)
{
    // The read side always answers ⌃1 and there is no write side, so an accepted chord has nowhere
    // to be stored.
    auto* field = new HotkeyRecorderView(TextBinding{[] { return QStringLiteral("⌃1"); }, {}}, scheduler, &window);
    window.layout()->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QString reported;
    QObject::connect(field, &KeyChordRecorderField::hotkeyChanged, [&reported](const QString& t) { reported = t; });
    click(field);
    type(Qt::Key_2, Qt::ControlModifier);
    commit();
    EXPECT_EQ(reported, QStringLiteral("⌃2"));
    // After the recording the label reads the binding again and does not keep the chord just
    // reported, so a host that turns a change down stays the authority.
    EXPECT_EQ(field->label()->text(), QStringLiteral("⌃1"));
}

} // namespace
