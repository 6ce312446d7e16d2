// The recorder fields on the test X server: chords typed and clicked with xdotool reach the
// fields through the real X input path (key events of the toolkit, XInput 2 raw buttons).
#include "settings/shortcuts/FilterHotkeyRecorderView.h"
#include "settings/shortcuts/HotkeyRecorderView.h"
#include "settings/shortcuts/MouseClickRecorderView.h"
#include "settings/shortcuts/RecorderFieldLabel.h"
#include "triggers/HotkeyText.h"

#include "platform/x11/RawInput.h"
#include "platform/x11/XConnection.h"

#include "support/ManualScheduler.h"
#include "support/TestServices.h"

#include "../radial/X11TestDesktop.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Sends real key presses and clicks through an X server and checks what the three recorder fields
// write. Two clocks are at work: X events arrive in real time and are awaited by pumping the event
// loop, while the fields' own delays pass when the manual scheduler is advanced. The order in each
// test follows from this: click the field, leave the starting window, send the chord, wait until
// it has been noticed, then advance past the delay. Each field is bound to its own string, and all
// share the start and end counters.
class RecorderX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        // The connection comes first because the desktop helper and the raw input both keep
        // working through its pointer.
        connection = x11::XConnection::open(display);
        ASSERT_TRUE(connection) << "cannot open " << display.constData();
        desktop = X11TestDesktop(display, connection.get(), 15000ms);
        rawInput = std::make_unique<x11::RawInput>(connection.get());
        ASSERT_TRUE(rawInput->isAvailable());

        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // The fields are created without a parent; adding them to the layout below hands them over
        // to the window.
        hotkeyField = addField(new HotkeyRecorderView(binding(hotkeyText), scheduler));
        filterField = addField(new FilterHotkeyRecorderView(binding(filterText), scheduler));
        mouseField = new MouseClickRecorderView(binding(mouseText), rawInput.get(), scheduler);
        QObject::connect(mouseField, &MouseClickRecorderView::recordingStarted, [this] { ++started; });
        QObject::connect(mouseField, &MouseClickRecorderView::recordingEnded, [this] { ++ended; });
        layout->addWidget(hotkeyField);
        layout->addWidget(filterField);
        layout->addWidget(mouseField);
        layout->addStretch(1);
        // A known place matters to the pointer tests: the window covers about 200 to 600 across
        // and 200 to 500 down, so the point 20, 20 lies outside it.
        window->setGeometry(200, 200, 400, 300);
        window->show();
        window->activateWindow();
        // Typed keys go to the active window of the server, so sending any before this point could
        // lose them.
        ASSERT_TRUE(desktop.pumpUntil([this] { return window->isActiveWindow(); }));
        desktop.settle();
    }

    // This also runs when SetUp stopped early, and then the display name may still be empty.
    // Otherwise the pointer is moved to a corner, so it does not rest over a field when the next
    // test begins.
    void TearDown() override
    {
        if (!desktop.display().isEmpty())
            desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
    }

    // Both functions hold a reference to the string, so it has to outlive the field. The fixture's
    // own members do, as they are destroyed after the window.
    TextBinding binding(QString& text)
    {
        return TextBinding{[&text] { return text; }, [&text](const QString& value) { text = value; }};
    }

    // Connects the counters and returns the same pointer, so a field can be created, wired and
    // assigned in one line.
    KeyChordRecorderField* addField(KeyChordRecorderField* field)
    {
        QObject::connect(field, &KeyChordRecorderField::recordingStarted, [this] { ++started; });
        QObject::connect(field, &KeyChordRecorderField::recordingEnded, [this] { ++ended; });
        return field;
    }

    // Screen coordinates as text, in the form of the two arguments that the mousemove command
    // takes.
    QStringList centre(QWidget* widget)
    {
        const QPoint point = widget->mapToGlobal(widget->rect().center());
        return {QString::number(point.x()), QString::number(point.y())};
    }

    void clickOn(QWidget* widget)
    {
        // The pointer is moved in a step of its own before the click, so the press lands on the
        // widget.
        desktop.xdotool(QStringList{QStringLiteral("mousemove")} + centre(widget));
        desktop.xdotool({QStringLiteral("click"), QStringLiteral("1")});
        desktop.settle();
    }

    // Types the chord into the recording field and lets the recording commit it.
    void typeChord(KeyChordRecorderField* field, const QString& chord)
    {
        desktop.xdotool({QStringLiteral("key"), chord});
        // The scheduler may move only once the key has arrived and its commit is pending. Advanced
        // too early, it would find no timer and the chord would stay uncommitted. A recording that
        // has already ended also stops the wait.
        desktop.pumpUntil([field] {
            return !field->isRecording() || (field->recordingHelper() && field->recordingHelper()->hasPendingCommit());
        });
        desktop.settle();
        scheduler.advance(triggers::KeyboardRecordingHelper::commitDelay);
    }

    // Declared before the objects that use its pointer, so it is closed after they are gone.
    std::unique_ptr<x11::XConnection> connection;
    X11TestDesktop desktop;
    std::unique_ptr<x11::RawInput> rawInput;
    ManualScheduler scheduler;
    KeyChordRecorderField* hotkeyField = nullptr;
    KeyChordRecorderField* filterField = nullptr;
    MouseClickRecorderView* mouseField = nullptr;
    QString hotkeyText = QStringLiteral("⌥Space");
    QString filterText = QStringLiteral("Space");
    QString mouseText;
    int started = 0;
    int ended = 0;
    // Last: a field still recording reports its end when the window goes.
    std::unique_ptr<QWidget> window;
};

// Pairs what is typed with the text expected from it. In "super+shift+k" super becomes ⌘ and shift
// ⇧, giving "⇧⌘K"; alt becomes ⌥ and ctrl ⌃. The hot-key rows carry a modifier, the filter rows
// are bare keys.
struct TypedCase {
    const char* chord; // xdotool's name
    bool filterField;
    const char* recorded;
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.chord << (c.filterField ? " (filter)" : "");
}

class TypedChords : public RecorderX11, public ::testing::WithParamInterface<TypedCase> { };

TEST_P(TypedChords, AreRecordedAsParsableText)
{
    const TypedCase& c = GetParam();
    KeyChordRecorderField* field = c.filterField ? filterField : hotkeyField;
    clickOn(field->label());
    ASSERT_TRUE(field->isRecording());
    // Leaves the starting window behind, so the chord is typed while focus changes count and a
    // stray one would cancel the recording.
    scheduler.advance(100ms);
    typeChord(field, QString::fromUtf8(c.chord));
    const QString& text = c.filterField ? filterText : hotkeyText;
    EXPECT_EQ(text, QString::fromUtf8(c.recorded));
    // The text is also what the rest of the program parses, so a chord that is recorded but cannot
    // be read back would be useless.
    EXPECT_TRUE(triggers::parseHotkeyString(text).has_value());
    EXPECT_FALSE(field->isRecording());
    // One start and one end show that the typed keys did not restart the recording, Space and
    // Return being the likely candidates.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chords, TypedChords, ::testing::Values(
    TypedCase{"super+shift+k", false, "⇧⌘K"},
    TypedCase{"alt+space", false, "⌥Space"},
    TypedCase{"ctrl+k", false, "⌃K"},
    TypedCase{"ctrl+F5", false, "⌃F5"},
    TypedCase{"super+Left", false, "⌘←"},
    TypedCase{"shift+Tab", false, "⇧Tab"},
    TypedCase{"F5", true, "F5"},
    TypedCase{"k", true, "K"},
    TypedCase{"Return", true, "Return"}));
// clang-format on

TEST_F(RecorderX11, EscapeRestoresTheTextAndEndsTheRecording)
{
    clickOn(hotkeyField->label());
    scheduler.advance(100ms);
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("super+j")});
    // Waits until the chord is detected, so Escape interrupts a pending commit and not an empty
    // recording.
    desktop.pumpUntil([this] { return hotkeyField->labelText() == QStringLiteral("⌘J"); });
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    desktop.pumpUntil([this] { return !hotkeyField->isRecording(); });
    // A commit that survived Escape would fire here and overwrite the text.
    scheduler.runAll();
    EXPECT_EQ(hotkeyText, QStringLiteral("⌥Space"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(RecorderX11, ABareKeyRecordsNothingInTheHotKeyField)
{
    clickOn(hotkeyField->label());
    scheduler.advance(100ms);
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("k")});
    desktop.settle();
    // Runs everything that is pending, so the unchanged text below means that no commit was set
    // up, not that it was still to come.
    scheduler.runAll();
    EXPECT_TRUE(hotkeyField->isRecording());
    EXPECT_EQ(hotkeyField->recordingHelper()->currentKey(), QStringLiteral("K")) << "the key arrived";
    EXPECT_EQ(hotkeyText, QStringLiteral("⌥Space"));
    // The recording left open by the bare key still accepts a complete chord, without another
    // click.
    typeChord(hotkeyField, QStringLiteral("ctrl+alt+k"));
    EXPECT_EQ(hotkeyText, QStringLiteral("⌃⌥K"));
}

TEST_F(RecorderX11, AKeyRemappedToACharacterOutsideTheListRecordsNothing)
{
    // A spare key code made to type "§".
    desktop.run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("keycode 250 = section")});
    // The new mapping has to reach the application before the key is typed, or the key would be
    // read with the old one.
    desktop.settle();
    clickOn(hotkeyField->label());
    scheduler.advance(100ms);
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("super+section")});
    desktop.settle();
    scheduler.runAll();
    // The key code is emptied again before the checks, because a failing assertion leaves the test
    // and the mapping would stay on the server for the tests that follow.
    desktop.run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("keycode 250 =")});
    EXPECT_TRUE(hotkeyField->isRecording());
    ASSERT_TRUE(hotkeyField->recordingHelper());
    EXPECT_EQ(hotkeyField->recordingHelper()->currentKey(), QStringLiteral("§")) << "the key arrived";
    // The key is known but gives no chord, even with Command held, so there is nothing to commit
    // and the recording stays open.
    EXPECT_FALSE(hotkeyField->recordingHelper()->detectedHotkey());
    EXPECT_EQ(hotkeyText, QStringLiteral("⌥Space"));
}

// The parameter says whether the chord is clicked over the field or outside the window. Over the
// field the toolkit sees the clicks as well, elsewhere they reach the recording through the raw
// input.
class MouseChordX11 : public RecorderX11, public ::testing::WithParamInterface<bool> { };

TEST_P(MouseChordX11, RecordsTheChordOverTheFieldOrElsewhere)
{
    const bool overTheField = GetParam();
    clickOn(mouseField->fieldLabel());
    ASSERT_TRUE(mouseField->isRecording());
    // Kept to notice a restart: over the field, the left click of the chord could be taken for a
    // click that begins a new recording.
    triggers::MouseClickRecordingHelper* helper = mouseField->recordingManager();
    scheduler.advance(100ms);
    if (!overTheField)
        desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("20"), QStringLiteral("20")});
    // Right goes down, left is clicked while it is held, and right comes up, all in one call. X
    // numbers the buttons 3 for right and 1 for left, unlike the 1 and 0 used with the fake
    // source.
    desktop.xdotool({QStringLiteral("mousedown"), QStringLiteral("3"), QStringLiteral("click"), QStringLiteral("1"),
                     QStringLiteral("mouseup"), QStringLiteral("3")});
    // The confirmation delay starts with the detection, so the scheduler must not be advanced
    // before the pattern is there.
    ASSERT_TRUE(desktop.pumpUntil([helper] { return helper->detectedPattern().has_value(); }));
    desktop.settle();
    EXPECT_EQ(mouseField->recordingManager(), helper) << "the chord did not restart the recording";
    scheduler.advance(triggers::MouseClickRecordingHelper::confirmationDelay);
    EXPECT_EQ(mouseText, QStringLiteral("RightHold+Left"));
    EXPECT_FALSE(mouseField->isRecording());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Places, MouseChordX11, ::testing::Values(true, false));

} // namespace
