/*
 * Checks how a key press becomes recorded chord text and how a running recording treats the keys
 * it sees. The ChordNaming table turns single Qt events into text through recordedKeyPress and
 * recordedHotkeyText, without a widget. The KeyboardRecording fixture instead sends keys to a
 * child widget while a KeyboardRecordingHelper records, and collects what the helper commits or
 * cancels. Two steps lie between a press and its commit: the event queue has to run before the
 * helper processes the press, and the manual scheduler then has to advance by 300 ms.
 */
#include "triggers/KeyboardRecordingHelper.h"
#include "triggers/RecordedKeyPress.h"

#include "platform/x11/InputEvent.h"

#include "support/ManualScheduler.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <memory>

using namespace quorbi;
using namespace quorbi::triggers;
using namespace std::chrono_literals;

namespace {

// The expected texts write these as glyphs: Meta is ⌘, Shift ⇧, Control ⌃ and Alt ⌥.
constexpr auto meta = Qt::MetaModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto alt = Qt::AltModifier;

// One key press as Qt hands it over; `keysym` 0 is the offscreen platform, which carries none.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text; // UTF-8, what the key typed
    std::uint32_t keysym;
    const char* asHotkey; // what the hot-key field records; "" nothing
    const char* asFilterKey; // what the filter field records; "" nothing
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of KeyCase;
// without it a failing row would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

QKeyEvent keyPress(const KeyCase& c)
{
    // The keysym travels as the event's native virtual key; scan code and native modifiers stay 0.
    return QKeyEvent(QEvent::KeyPress, c.key, c.modifiers, 0, c.keysym, 0, QString::fromUtf8(c.text));
}

class ChordNaming : public ::testing::TestWithParam<KeyCase> { };

// Names one press under both policies: false is the hot-key field, which wants a modifier, true
// the filter field, which also takes bare keys. A missing text is turned into an empty string, so
// "" in the table stands for no text. Bare K, for example, gives "" for the first and "K" for the
// second.
TEST_P(ChordNaming, RecordsOnlyTextsTheParserAccepts)
{
    const KeyCase& c = GetParam();
    const RecordedKeyPress press = recordedKeyPress(keyPress(c));
    const auto asHotkey = recordedHotkeyText(press, false);
    const auto asFilterKey = recordedHotkeyText(press, true);
    EXPECT_EQ(asHotkey.value_or(QString()), QString::fromUtf8(c.asHotkey));
    EXPECT_EQ(asFilterKey.value_or(QString()), QString::fromUtf8(c.asFilterKey));
    // A text that is present but empty would get past the two comparisons above; it fails here,
    // because an empty text does not parse.
    for (const auto& text : {asHotkey, asFilterKey}) {
        if (text) {
            EXPECT_TRUE(parseHotkeyString(*text).has_value()) << text->toStdString();
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, ChordNaming, ::testing::Values(
    KeyCase{"super shift k", Qt::Key_K, meta | shift, "K", 0, "⇧⌘K", "⇧⌘K"},
    KeyCase{"alt space", Qt::Key_Space, alt, " ", 0, "⌥Space", "⌥Space"},
    // Control types a control character; the name is the key's, never the text's.
    KeyCase{"control k", Qt::Key_K, ctrl, "\x0b", 0, "⌃K", "⌃K"},
    KeyCase{"all four in glyph order", Qt::Key_K, ctrl | alt | shift | meta, "\x0b", 0, "⌃⌥⇧⌘K", "⌃⌥⇧⌘K"},
    KeyCase{"alt letter is the letter", Qt::Key_E, alt, "e", 0, "⌥E", "⌥E"},
    KeyCase{"bare letter", Qt::Key_K, Qt::NoModifier, "k", 0, "", "K"},
    KeyCase{"shifted digit is its character", Qt::Key_Exclam, shift, "!", 0, "⇧!", "⇧!"},
    KeyCase{"digit", Qt::Key_5, meta, "5", 0, "⌘5", "⌘5"},
    KeyCase{"slash", Qt::Key_Slash, ctrl, "/", 0, "⌃/", "⌃/"},
    KeyCase{"f5", Qt::Key_F5, Qt::NoModifier, "", 0, "", "F5"},
    KeyCase{"control f12", Qt::Key_F12, ctrl, "", 0, "⌃F12", "⌃F12"},
    KeyCase{"f20", Qt::Key_F20, meta, "", 0, "⌘F20", "⌘F20"},
    KeyCase{"left arrow", Qt::Key_Left, meta, "", 0, "⌘←", "⌘←"},
    KeyCase{"right arrow", Qt::Key_Right, alt, "", 0, "⌥→", "⌥→"},
    KeyCase{"down arrow", Qt::Key_Down, Qt::NoModifier, "", 0, "", "↓"},
    KeyCase{"up arrow", Qt::Key_Up, shift, "", 0, "⇧↑", "⇧↑"},
    KeyCase{"forward delete", Qt::Key_Delete, meta, "\x7f", 0, "⌘⌦", "⌘⌦"},
    KeyCase{"backspace is Delete", Qt::Key_Backspace, meta, "\b", 0, "⌘Delete", "⌘Delete"},
    KeyCase{"return", Qt::Key_Return, Qt::NoModifier, "\r", 0, "", "Return"},
    KeyCase{"tab", Qt::Key_Tab, ctrl, "\t", 0, "⌃Tab", "⌃Tab"},
    KeyCase{"backtab is Tab", Qt::Key_Backtab, shift, "", 0, "⇧Tab", "⇧Tab"},
    KeyCase{"backtab from X", Qt::Key_Backtab, shift, "", XKB_KEY_ISO_Left_Tab, "⇧Tab", "⇧Tab"},
    KeyCase{"keypad enter is not Return", Qt::Key_Enter, meta | Qt::KeypadModifier, "\r", 0, "", ""},
    KeyCase{"keypad enter from X", Qt::Key_Enter, Qt::KeypadModifier, "\r", XKB_KEY_KP_Enter, "", ""},
    KeyCase{"letter from X", Qt::Key_K, meta, "k", XKB_KEY_k, "⌘K", "⌘K"},
    KeyCase{"sharp s upper-cases to two letters", 0xDF, meta, "ß", XKB_KEY_ssharp, "", ""},
    KeyCase{"section sign", Qt::Key_section, meta, "§", XKB_KEY_section, "", ""},
    KeyCase{"e acute", Qt::Key_Eacute, meta, "é", XKB_KEY_eacute, "", ""},
    KeyCase{"home", Qt::Key_Home, meta, "", 0, "", ""},
    KeyCase{"media key", Qt::Key_MediaPlay, meta, "", 0, "", ""},
    KeyCase{"modifier alone", Qt::Key_Shift, shift, "", 0, "", ""},
    KeyCase{"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 0, "", ""}));
// clang-format on

// Receives every key press the recording lets through.
class KeySink : public QWidget {
public:
    // Filled before the event is ignored, so a key that travels on to the parent is listed in both
    // widgets.
    QList<int> keys;
    bool ignoreKeys = false;

protected:
    // The base class is not called, since it would ignore the event. The key therefore stays
    // accepted and stops at this widget unless ignoreKeys is set, in which case Qt offers it to
    // the parent next.
    void keyPressEvent(QKeyEvent* event) override
    {
        keys << event->key();
        if (ignoreKeys)
            event->ignore();
    }
};

class KeyboardRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(200, 100);
        // The parent owns the child from setParent on and deletes it, so the fixture keeps only a
        // plain pointer.
        child = new KeySink;
        child->setParent(&parent);
    }

    // The callbacks capture the fixture, so a helper must not outlive the test body. Each test
    // holds it in a local unique_ptr, which is destroyed before the fixture.
    std::unique_ptr<KeyboardRecordingHelper> makeHelper(bool allowBareKeys)
    {
        return std::make_unique<KeyboardRecordingHelper>(
            allowBareKeys, scheduler, [this](const QString& text) { committed << text; }, [this] { ++cancelled; });
    }

    // A recording of the hot-key field with ⌘K pressed and its commit still waiting.
    std::unique_ptr<KeyboardRecordingHelper> recordingWithPendingChord()
    {
        auto helper = makeHelper(false);
        helper->startRecording();
        press(Qt::Key_K, meta);
        // The press is processed from the event queue; without this the helper would come back
        // with no chord detected and no commit waiting.
        runQueued();
        return helper;
    }

    // Sends the key to the child, as a key arriving at the focus widget; true when it arrived.
    bool press(int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        // sendEvent returns only after delivery, so comparing the child's count before and after
        // tells at once whether the filter swallowed the key. Keys seen by the parent do not count
        // here.
        const qsizetype before = child->keys.size();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(child, &event);
        return child->keys.size() > before;
    }

    static void runQueued() { QCoreApplication::processEvents(); }

    // Time for the commit delay moves only when a test advances this scheduler, so the tests can
    // stop 1 ms short of a commit without real waiting.
    ManualScheduler scheduler;
    KeySink parent;
    KeySink* child = nullptr;
    QStringList committed;
    int cancelled = 0;
};

struct PressCase {
    const char* name;
    bool allowBareKeys;
    int key;
    Qt::KeyboardModifiers modifiers;
    // True when the key is expected to reach the child, false when the filter stops it.
    bool passed;
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class PressTable : public KeyboardRecording, public ::testing::WithParamInterface<PressCase> { };

TEST_P(PressTable, PassesOrSwallowsAndHandsEveryPressOver)
{
    const PressCase& c = GetParam();
    auto helper = makeHelper(c.allowBareKeys);
    helper->startRecording();
    EXPECT_EQ(press(c.key, c.modifiers), c.passed);
    // The press is processed after the filter has answered, whatever the answer.
    EXPECT_TRUE(helper->currentKey().isEmpty());
    runQueued();
    // Passing a key on does not exempt it from recording: ⌘Q reaches the child and must still show
    // up as the current key. So must a bare K in the hot-key field, although it gives no text to
    // commit. Escape cancels and Home has no recorded name, so those two rows check only the
    // filter's answer and the empty key before the queue runs.
    if (c.key != Qt::Key_Escape && c.key != Qt::Key_Home) {
        EXPECT_FALSE(helper->currentKey().isEmpty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, PressTable, ::testing::Values(
    PressCase{"escape swallowed", false, Qt::Key_Escape, Qt::NoModifier, false},
    PressCase{"escape with modifiers swallowed", true, Qt::Key_Escape, meta | shift, false},
    PressCase{"bare key passed to the hot-key field", false, Qt::Key_K, Qt::NoModifier, true},
    PressCase{"bare key swallowed by the filter field", true, Qt::Key_K, Qt::NoModifier, false},
    PressCase{"super q passed", false, Qt::Key_Q, meta, true},
    PressCase{"super shift w passed", false, Qt::Key_W, meta | shift, true},
    PressCase{"super h passed", true, Qt::Key_H, meta, true},
    PressCase{"super m passed", true, Qt::Key_M, meta, true},
    PressCase{"control q swallowed", false, Qt::Key_Q, ctrl, false},
    PressCase{"super k swallowed", false, Qt::Key_K, meta, false},
    PressCase{"return passed", true, Qt::Key_Return, Qt::NoModifier, true},
    PressCase{"super return passed", false, Qt::Key_Return, meta, true},
    PressCase{"unnamed key swallowed", false, Qt::Key_Home, meta, false}));
// clang-format on

TEST_F(KeyboardRecording, CommitsTheLastChordPressedWithinTheDelay)
{
    auto helper = recordingWithPendingChord();
    EXPECT_EQ(helper->detectedHotkey(), QStringLiteral("⌘K"));
    // The second chord restarts the delay. ⌘J comes at 200 ms, so nothing may be committed at 499
    // ms and the commit is due at 500 ms; a delay still counted from ⌘K would have ended at 300
    // ms.
    scheduler.advance(200ms);
    press(Qt::Key_J, meta);
    runQueued();
    scheduler.advance(299ms);
    EXPECT_TRUE(committed.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(committed, QStringList{QStringLiteral("⌘J")});
    EXPECT_FALSE(helper->isMonitoring());
    // The key filter is gone with the recording.
    EXPECT_TRUE(press(Qt::Key_K, meta));
}

TEST_F(KeyboardRecording, KeysWithoutAnAcceptedTextKeepTheRecordingWaiting)
{
    auto helper = makeHelper(false);
    helper->startRecording();
    // Three ways to give no text: a character that names no key, a letter without a modifier in
    // the hot-key field, and a modifier alone.
    press(Qt::Key_section, meta, QStringLiteral("§"));
    press(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    press(Qt::Key_Shift, shift);
    runQueued();
    EXPECT_FALSE(helper->detectedHotkey());
    EXPECT_FALSE(helper->hasPendingCommit());
    // Well past the 300 ms delay, so a commit scheduled by one of the three presses would have
    // shown up by now.
    scheduler.advance(1s);
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_TRUE(helper->isMonitoring());

    // The same recording still takes a valid chord. Its glyphs come in a fixed order, ⌥ before ⌘,
    // whatever order the modifiers are combined in.
    press(Qt::Key_K, meta | alt);
    runQueued();
    scheduler.advance(300ms);
    EXPECT_EQ(committed, QStringList{QStringLiteral("⌥⌘K")});
}

TEST_F(KeyboardRecording, EscapeCancelsOnceAndDropsThePendingChord)
{
    auto helper = recordingWithPendingChord();
    EXPECT_FALSE(press(Qt::Key_Escape, Qt::NoModifier));
    // Sent before the queue has run, so the first cancel is not yet processed. This press must
    // still be swallowed, yet must not lead to a second cancel.
    EXPECT_FALSE(press(Qt::Key_Escape, Qt::NoModifier));
    runQueued();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(helper->isMonitoring());
    // Gives a commit of ⌘K left in the scheduler the chance to run, so the empty list shows that
    // cancelling dropped it.
    scheduler.runAll();
    EXPECT_TRUE(committed.isEmpty());
}

TEST_F(KeyboardRecording, APassedKeyIsHandedOverOnceOnItsWayUp)
{
    // Bare keys are allowed because Return without a modifier gives no text in the hot-key field.
    auto helper = makeHelper(true);
    int changes = 0;
    QObject::connect(helper.get(), &KeyboardRecordingHelper::detectedHotkeyChanged, [&changes] { ++changes; });
    helper->startRecording();
    child->ignoreKeys = true;
    // Return passes: the child ignores it and it travels on to the parent, passing the filter
    // a second time.
    EXPECT_TRUE(press(Qt::Key_Return, Qt::NoModifier));
    // Proves that the key made the second trip; otherwise the single change below could simply
    // mean that it never travelled on.
    EXPECT_EQ(parent.keys, QList<int>{Qt::Key_Return});
    runQueued();
    EXPECT_EQ(changes, 1);
    scheduler.advance(300ms);
    EXPECT_EQ(committed, QStringList{QStringLiteral("Return")});
}

TEST_F(KeyboardRecording, AReleasedHelperCommitsNothingAndLeavesKeysAlone)
{
    auto helper = recordingWithPendingChord();
    // Destroyed while the commit of ⌘K is still waiting. The scheduler lives on in the fixture, so
    // the waiting call must do nothing once the helper is gone, and the key filter must go with
    // it.
    helper.reset();
    scheduler.runAll();
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_TRUE(press(Qt::Key_K, meta));
}

TEST_F(KeyboardRecording, ASwallowedChordIsRecordedInsteadOfFiringAnApplicationShortcut)
{
    QWidget window;
    auto* field = new QWidget(&window);
    field->setFocusPolicy(Qt::StrongFocus);
    int fired = 0;
    auto* settingsShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), &window);
    QObject::connect(settingsShortcut, &QShortcut::activated, [&fired] { ++fired; });
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    // A QShortcut works by default only while its window is active, so without this the first
    // click could miss the shortcut for reasons unrelated to recording.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // keyClick offers the key to shortcuts before the widget gets it. The fixture's press sends
    // straight to the widget and could not show whether a shortcut fires.
    QTest::keyClick(field, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_EQ(fired, 1) << "the shortcut works outside a recording";

    auto helper = makeHelper(false);
    helper->startRecording();
    QTest::keyClick(field, Qt::Key_Comma, Qt::ControlModifier);
    runQueued();
    scheduler.advance(300ms);
    // Still 1 from the click before the recording: the second click fired nothing and became the
    // committed chord instead.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(committed, QStringList{QStringLiteral("⌃,")});
}

} // namespace
