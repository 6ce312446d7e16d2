/*
 * Checks who gets a key press while the ring is in use. The key monitor hands each key to a
 * function whose answer decides whether the key is swallowed, and it leaves keys typed into a text
 * field alone. The coordinator uses registered hot keys while the settings window is closed and
 * the monitor while it is open, so the two are never in place together. Presses are sent to the
 * native window, from where Qt passes them on to the widget with the focus.
 */
#include "CoordinatorFixture.h"

#include "QtPrinters.h"

#include "app/ContextKeyMonitor.h"

#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

using namespace quorbi;

namespace {

// A window of ours with a button and a line edit, shown and active.
class OurWindow {
public:
    OurWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Button"), &window);
        edit = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(edit);
        window.show();
        window.activateWindow();
        // Keyboard focus takes effect only in an active window, so the tests must not send keys
        // before this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    // The button and the line edit are children of the window, which deletes them.
    QPushButton* button = nullptr;
    QLineEdit* edit = nullptr;
};

// For line edits and combo boxes the class alone does not decide: a read-only line and a combo box
// that is not editable take no typing. Null, meaning no widget has the focus, counts as not
// editing.
TEST(ContextKeyMonitor, RecognisesTheWidgetsThatTakeTyping)
{
    QLineEdit line;
    QLineEdit readOnlyLine;
    readOnlyLine.setReadOnly(true);
    QTextEdit text;
    QPlainTextEdit plain;
    QSpinBox spin;
    QComboBox editableCombo;
    editableCombo.setEditable(true);
    QComboBox combo;
    QKeySequenceEdit sequence;
    QPushButton button;
    EXPECT_TRUE(ContextKeyMonitor::editsText(&line));
    EXPECT_FALSE(ContextKeyMonitor::editsText(&readOnlyLine));
    EXPECT_TRUE(ContextKeyMonitor::editsText(&text));
    EXPECT_TRUE(ContextKeyMonitor::editsText(&plain));
    EXPECT_TRUE(ContextKeyMonitor::editsText(&spin));
    EXPECT_TRUE(ContextKeyMonitor::editsText(&editableCombo));
    EXPECT_FALSE(ContextKeyMonitor::editsText(&combo));
    EXPECT_TRUE(ContextKeyMonitor::editsText(&sequence));
    EXPECT_FALSE(ContextKeyMonitor::editsText(&button));
    EXPECT_FALSE(ContextKeyMonitor::editsText(nullptr));
}

TEST(ContextKeyMonitor, SeesEachKeyOnceAndLeavesTextFieldsAlone)
{
    OurWindow ours;
    int seen = 0;
    bool swallow = false;
    // Returning true swallows the key. The flag is captured by reference so that the test can
    // change the answer while the monitor is in place.
    auto monitor = std::make_unique<ContextKeyMonitor>([&](const QKeyEvent&) {
        ++seen;
        return swallow;
    });

    ours.edit->setFocus();
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Z);
    // The function is not even asked about a key that goes to a text field.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(ours.edit->text(), QStringLiteral("z"));

    ours.button->setFocus();
    swallow = true;
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Z);
    EXPECT_EQ(seen, 1) << "a swallowed key goes no further";

    // A key let through reaches the widget; what passes through the filter again on the way is
    // not acted on twice, because the answer does not change.
    monitor.reset();
    // Only the monitor's destruction has changed since the last press, and the count stays at 1.
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Z);
    EXPECT_EQ(seen, 1) << "a removed monitor sees nothing";
}

// The coordinator's monitor while the ring is shown over an open settings window, here without
// the ring's model: the filter and menu-cycle keys are taken, everything else passes.
TEST_F(CoordinatorTest, TheMonitorTakesContextKeysButNotTyping)
{
    settings()->setMenuCycleHotkey(QStringLiteral("Z"));
    saveSettings();
    window.menuVisible = true;
    window.settingsWindowOpen = true;
    coordinator->registerInMenuHotkeys();
    ASSERT_TRUE(coordinator->hasContextKeyMonitor());
    // With the settings window open neither context key is registered as a hot key; the monitor
    // stands in for both.
    EXPECT_EQ(registrationsOf(2), 0);
    EXPECT_EQ(registrationsOf(3), 0);

    OurWindow ours;
    ours.edit->setFocus();
    // Z and Space are exactly the two context keys, yet both arrive as text because the line edit
    // has the focus.
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Z);
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(ours.edit->text(), QStringLiteral("z ")) << "typing into a text field is never taken";

    ours.button->setFocus();
    QSignalSpy clicked(ours.button, &QPushButton::clicked);
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Space);
    // Space would normally press the focused button, so the absence of a click shows that the key
    // never reached it.
    EXPECT_EQ(clicked.count(), 0) << "the filter key is swallowed";
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Z);
    ours.edit->setFocus();
    QTest::keyClick(ours.window.windowHandle(), Qt::Key_Q);
    // Q is no context key and is typed as usual. The Z pressed on the button adds nothing: "z "
    // and "q" make "z q".
    EXPECT_EQ(ours.edit->text(), QStringLiteral("z q"));

    coordinator->unregisterInMenuHotkeys();
    EXPECT_FALSE(coordinator->hasContextKeyMonitor());
}

TEST_F(CoordinatorTest, TheSettingsWindowSwitchesTheContextKeysBetweenHotKeysAndTheMonitor)
{
    window.menuVisible = true;
    coordinator->registerInMenuHotkeys();
    EXPECT_EQ(registrationsOf(2), 1);
    EXPECT_EQ(registrationsOf(3), 1) << "the default menu-cycle key";
    EXPECT_FALSE(coordinator->hasContextKeyMonitor());

    window.settingsWindowOpen = true;
    // The ring stays shown throughout, so this call has to swap one mechanism for the other by
    // itself.
    coordinator->settingsWindowOpenChanged();
    EXPECT_EQ(registrationsOf(2), 0);
    EXPECT_EQ(registrationsOf(3), 0);
    EXPECT_TRUE(coordinator->hasContextKeyMonitor());

    window.settingsWindowOpen = false;
    coordinator->settingsWindowOpenChanged();
    EXPECT_FALSE(coordinator->hasContextKeyMonitor());
    EXPECT_EQ(registrationsOf(2), 1);
    EXPECT_EQ(registrationsOf(3), 1);

    // With the ring hidden the window's opening and closing put nothing in place.
    coordinator->unregisterInMenuHotkeys();
    window.menuVisible = false;
    window.settingsWindowOpen = true;
    coordinator->settingsWindowOpenChanged();
    EXPECT_FALSE(coordinator->hasContextKeyMonitor());
    window.settingsWindowOpen = false;
    coordinator->settingsWindowOpenChanged();
    EXPECT_EQ(registrationsOf(2), 0);
    EXPECT_EQ(registrationsOf(3), 0);
}

TEST_F(CoordinatorTest, TheFilterKeyIsSpaceWhenNoneIsSet)
{
    // An unset filter key falls back to Space, whereas an empty menu-cycle key means that there is
    // none.
    settings()->setRunningAppsFilterHotkey(std::nullopt);
    settings()->setMenuCycleHotkey(QString());
    saveSettings();
    window.menuVisible = true;
    coordinator->registerInMenuHotkeys();
    ASSERT_EQ(registrationsOf(2), 1);
    EXPECT_EQ(registrationsOf(3), 0) << "an empty menu-cycle key registers nothing";
    // Key 49 with no modifiers is the bare Space key, which confirms what identifier 2 was
    // registered with.
    EXPECT_TRUE(grabber.press(49, 0));
}

} // namespace
