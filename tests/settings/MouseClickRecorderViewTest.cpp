// The mouse-chord recorder field over the fake raw input source and the manual scheduler.
#include "settings/shortcuts/MouseClickRecorderView.h"
#include "settings/shortcuts/RecorderClearButton.h"
#include "settings/shortcuts/RecorderFieldLabel.h"

#include "support/FakeRawInputSource.h"
#include "support/ManualScheduler.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

using namespace quorbi;
using namespace std::chrono_literals;
using x11::InputEventType;

namespace {

// Feeds the recorder field from two sides: raw button events pushed into the fake input source
// carry the chord, while toolkit mouse, key and focus events start and cancel a recording. The
// field reads and writes its text through a binding to one string of the fixture, and its signals
// are logged in order, so a test can compare the whole course of a recording. Time stands still
// until a test advances the scheduler. A chord therefore needs an event loop turn to be noticed
// and then the confirmation delay before it is written.
x11::InputEvent button(InputEventType type, std::int64_t number)
{
    x11::InputEvent event;
    event.type = type;
    event.buttonNumber = number;
    return event;
}

class MouseRecorderField : public ::testing::Test {
protected:
    // The window must be shown and active before a test body runs, because visibility checks on
    // the clear button and focus changes mean nothing in a hidden or inactive window.
    void SetUp() override
    {
        window.resize(400, 200);
        auto* layout = new QVBoxLayout(&window);
        // The binding reads the fixture's string on demand. A test that assigns the string
        // directly must call refresh() before the field shows it.
        field = new MouseClickRecorderView(TextBinding{[this] { return stored; },
                                                       [this](const QString& text) {
                                                           stored = text;
                                                           writes << text;
                                                       }},
                                           &input, scheduler, &window);
        layout->addWidget(field);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        // All three signals go into one list, so their relative order can be checked and not just
        // their number.
        QObject::connect(field, &MouseClickRecorderView::mouseShortcutChanged,
                         [this](const QString& text) { reports << "changed:" + text; });
        QObject::connect(field, &MouseClickRecorderView::recordingStarted, [this] { reports << "started"; });
        QObject::connect(field, &MouseClickRecorderView::recordingEnded, [this] { reports << "ended"; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void clickField() { QTest::mouseClick(field->fieldLabel(), Qt::LeftButton); }
    // The chord as the raw tap reports it, then its processing turn.
    void perform(InputEventType heldDown, std::int64_t heldNumber, InputEventType clickDown, std::int64_t clickNumber)
    {
        input.sendButton(button(heldDown, heldNumber));
        input.sendButton(button(clickDown, clickNumber));
        QCoreApplication::processEvents();
    }
    // A mouse event of the toolkit at the field.
    void sendToField(QEvent::Type type, Qt::MouseButton changed, Qt::MouseButtons held)
    {
        const QPointF at(10, 10);
        QMouseEvent event(type, at, field->fieldLabel()->mapToGlobal(at), changed, held, Qt::NoModifier);
        QApplication::sendEvent(field->fieldLabel(), &event);
    }

    // The source and the scheduler are handed to the field, so they are declared before the window
    // and outlive it: members are destroyed in reverse order.
    FakeRawInputSource input;
    ManualScheduler scheduler;
    // Before the window: a field that is still recording reports its end when it goes.
    QString stored;
    QStringList writes;
    QStringList reports;
    QWidget window;
    // Owned by the window as its Qt parent. A test that deletes it early takes it out of the
    // parent's children, so it is not deleted twice.
    MouseClickRecorderView* field = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(MouseRecorderField, ShowsNotSetTheChordsLabelOrTheUnparsedText)
{
    EXPECT_EQ(field->fieldLabel()->text(), QStringLiteral("Not set"));
    EXPECT_FALSE(field->clearButton()->isVisible());
    stored = QStringLiteral("MiddleHold+Right");
    field->refresh();
    EXPECT_EQ(field->fieldLabel()->text(), QStringLiteral("Middle + Right"));
    EXPECT_TRUE(field->clearButton()->isVisible());
    EXPECT_EQ(field->clearButton()->toolTip(), QStringLiteral("Clear mouse shortcut"));
    // The same kind of chord in lower case does not parse, so the label falls back to the raw text
    // instead of a readable name.
    stored = QStringLiteral("righthold+left");
    field->refresh();
    EXPECT_EQ(field->fieldLabel()->text(), QStringLiteral("righthold+left"));
}

TEST_F(MouseRecorderField, RecordsTheChordHalfASecondAfterItWasPerformed)
{
    clickField();
    EXPECT_EQ(field->fieldLabel()->text(), QStringLiteral("Perform clicks..."));
    EXPECT_FALSE(field->clearButton()->isVisible());
    perform(InputEventType::rightMouseDown, 1, InputEventType::leftMouseDown, 0);
    EXPECT_EQ(field->fieldLabel()->text(), QStringLiteral("Right + Left"));
    // The chord is already on the label, but the bound text waits for the full 500 ms: nothing at
    // 499, written at 500.
    scheduler.advance(499ms);
    EXPECT_TRUE(stored.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(stored, QStringLiteral("RightHold+Left"));
    // The change is reported while the recording is still open, so a listener gets the new text
    // before the end.
    EXPECT_EQ(reports, (QStringList{"started", "changed:RightHold+Left", "ended"}));
    EXPECT_FALSE(field->isRecording());
    // The button tap lives no longer than the recording; one left open would keep delivering raw
    // clicks to an idle field.
    EXPECT_EQ(input.liveButtonTaps(), 0);
    EXPECT_EQ(field->fieldLabel()->text(), QStringLiteral("Right + Left"));
}

TEST_F(MouseRecorderField, EscapeAndFocusLossRestoreTheText)
{
    stored = QStringLiteral("LeftHold+Middle");
    field->refresh();
    clickField();
    QTest::keyClick(field->fieldLabel(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(stored, QStringLiteral("LeftHold+Middle"));
    EXPECT_EQ(reports, (QStringList{"started", "ended"}));

    reports.clear();
    clickField();
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(field->isRecording()) << "the first 0.1 s ignore focus changes";
    // Focus has to come back first, since moving it to a widget that already has it sends no event
    // and the second attempt would test nothing.
    field->fieldLabel()->setFocus(Qt::MouseFocusReason);
    scheduler.advance(100ms);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(reports, (QStringList{"started", "ended"}));
}

TEST_F(MouseRecorderField, AFieldDeletedWhileRecordingOnlyReportsTheEnd)
{
    stored = QStringLiteral("LeftHold+Middle");
    field->refresh();
    clickField();
    // Past the starting window a focus loss cancels the recording, and deleting the focused field
    // makes it lose focus. This is the moment when a second "ended" could slip in.
    scheduler.advance(MouseClickRecorderView::startingWindow);
    ASSERT_TRUE(field->fieldLabel()->hasFocus());
    delete field;
    field = nullptr;
    // Runs whatever the deleted field left on the scheduler. A callback still tied to it would
    // show up here as an extra report or a changed text.
    scheduler.runAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (QStringList{"started", "ended"}));
    EXPECT_EQ(stored, QStringLiteral("LeftHold+Middle"));
}

TEST_F(MouseRecorderField, TheCompletingPressOverTheFieldDoesNotRestartTheRecording)
{
    clickField();
    scheduler.advance(100ms);
    // A restart creates a new helper, so an unchanged pointer shows that the same recording is
    // still going.
    auto* helper = field->recordingManager();
    // Right held, left clicked on the field: the left press is swallowed, its release is no click.
    sendToField(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    sendToField(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    sendToField(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton);
    sendToField(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(field->recordingManager(), helper);

    // Left held on the field, right clicked: the field was pressed, but its release after a chord
    // is no click either.
    sendToField(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    sendToField(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    sendToField(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton);
    sendToField(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(field->recordingManager(), helper);
    EXPECT_EQ(reports, QStringList{"started"});

    // A plain click still starts a new recording.
    clickField();
    // With no other button held, press and release count as a click again, and the helper is
    // replaced.
    EXPECT_NE(field->recordingManager(), helper);
}

TEST_F(MouseRecorderField, ClearingWritesTheEmptyTextWithoutRecording)
{
    stored = QStringLiteral("RightHold+Middle");
    field->refresh();
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(stored.isEmpty());
    // An empty text after the colon is the cleared value. The absence of "started" shows that the
    // click on the button did not also reach the field as a click.
    EXPECT_EQ(reports, QStringList{"changed:"});
    EXPECT_EQ(field->fieldLabel()->text(), QStringLiteral("Not set"));
    EXPECT_FALSE(field->clearButton()->isVisible());
}

TEST_F(MouseRecorderField, WithoutATapTheRecordingStillEnds)
{
    // Has to be set before the click, so that the recording begins without a tap and the two
    // presses below have nowhere to go.
    input.setFailsTapCreation(true);
    clickField();
    input.sendButton(button(InputEventType::rightMouseDown, 1));
    input.sendButton(button(InputEventType::leftMouseDown, 0));
    QCoreApplication::processEvents();
    // No chord was detected, so running every timer commits nothing and the recording stays open
    // until Escape.
    scheduler.runAll();
    EXPECT_TRUE(field->isRecording());
    QTest::keyClick(field->fieldLabel(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->isRecording());
    EXPECT_EQ(reports, (QStringList{"started", "ended"}));
}

} // namespace
