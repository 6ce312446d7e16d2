// The Shortcuts page over the real settings and menus models on a real store: what each
// recorder and picker writes, when it reaches the store, what the in-menu keys refuse, the
// recording callbacks, keyboard reach and names, and a render of the page.
#include "SettingsPageFixture.h"

#include "components/HoverPicker.h"
#include "settings/shortcuts/FilterHotkeyRecorderView.h"
#include "settings/shortcuts/HotkeyRecorderView.h"
#include "settings/shortcuts/MouseClickRecorderView.h"
#include "settings/shortcuts/RecorderClearButton.h"
#include "settings/shortcuts/RecorderFieldLabel.h"
#include "settings/shortcuts/ShortcutsTabView.h"
#include "triggers/KeyboardRecordingHelper.h"
#include "triggers/MouseClickRecordingHelper.h"

#include "support/FakeRawInputSource.h"

#include "QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Time stands still here unless a test advances the scheduler. That lets a test look between two
// stages: a recorded value reaches the model after the recorder's commit delay, and the store only
// after the automatic save delay, unless it is written at once.
class ShortcutsPage : public SettingsPageTest {
protected:
    void SetUp() override
    {
        model().loadSettings();
        runQueued();
        scheduler.runAll();
        menus();
        // Cleared last, so that whatever loading produced is not counted among the events a test
        // causes.
        events.clear();
    }

    // The context is taken by value because the raw input source is added to it. The page must be
    // the active window, or its fields would not get keyboard focus. A second call replaces the
    // page and leaves earlier references dangling.
    ShortcutsTabView& show(SettingsPageContext context)
    {
        context.rawInput = &rawInput;
        page = std::make_unique<ShortcutsTabView>(context);
        page->resize(656, 500);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return *page;
    }
    ShortcutsTabView& show() { return show(pageContext()); }

    // Clicks the field, presses the chord, lets the recording commit it.
    void record(KeyChordRecorderField* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The click starts the recording and the key press proposes a chord. Queued calls run
        // before the clock moves, so that a commit timer they start is already pending when the
        // delay is advanced. A refused chord takes the same path, which is why callers check the
        // value afterwards.
        QTest::mouseClick(field->label(), Qt::LeftButton);
        QTest::keyClick(field->label(), key, modifiers);
        runQueued();
        scheduler.advance(triggers::KeyboardRecordingHelper::commitDelay);
    }
    // Moves the clock by exactly one delay, enough for a save requested before this call and not
    // for one requested later.
    void saveAutomatically() { scheduler.advance(SettingsViewModel::autoSaveDelay); }

    // Declared before page, so it is destroyed after the page that was given its address.
    FakeRawInputSource rawInput;
    std::unique_ptr<ShortcutsTabView> page;
};

TEST_F(ShortcutsPage, ReloadsTheMenusAndTheStoredCycleKeyWhenItComesOnScreen)
{
    // Written straight to the repository after SetUp() has loaded everything, so "Q" can appear in
    // the field only if showing the page reads the store again.
    storedSettings()->setMenuCycleHotkey(QStringLiteral("Q"));
    ASSERT_TRUE(settingsRepository->saveSettings());
    ShortcutsTabView& shown = show();
    EXPECT_EQ(shown.cycleRecorder()->label()->text(), QStringLiteral("Q"));
    EXPECT_FALSE(menus().menus().empty());
}

TEST_F(ShortcutsPage, MainHotKeyIsSavedByTheAutomaticSave)
{
    ShortcutsTabView& shown = show();
    record(shown.keyboardRecorder(), Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(model().globalHotkey(), QStringLiteral("⇧⌘K"));
    // record() advances only the commit delay, so the model already has the new chord while the
    // store still has the old value.
    EXPECT_NE(storedSettings()->globalHotkey(), QStringLiteral("⇧⌘K"));
    saveAutomatically();
    EXPECT_EQ(storedSettings()->globalHotkey(), QStringLiteral("⇧⌘K"));
    EXPECT_TRUE(events.contains(QStringLiteral("hotkey:⇧⌘K")));

    // Clearing stores the empty text.
    QTest::mouseClick(shown.keyboardRecorder()->clearButton(), Qt::LeftButton);
    saveAutomatically();
    EXPECT_EQ(storedSettings()->globalHotkey(), QString());
    EXPECT_EQ(shown.keyboardRecorder()->label()->text(), QStringLiteral("Click to set"));
}

TEST_F(ShortcutsPage, CycleKeyIsStoredAtOnce)
{
    ShortcutsTabView& shown = show();
    record(shown.cycleRecorder(), Qt::Key_X);
    EXPECT_EQ(menus().menuCycleHotkey(), QStringLiteral("X"));
    EXPECT_EQ(storedSettings()->menuCycleHotkey(), QStringLiteral("X")) << "before any automatic save";
}

// cycle chooses the field under test: true for the cycle recorder, false for the running apps
// filter. Both must follow the same rule, although their values live in different models.
struct InMenuCase {
    const char* name;
    bool cycle;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const InMenuCase& c, std::ostream* os)
{
    *os << c.name;
}

class InMenuKeys : public ShortcutsPage, public ::testing::WithParamInterface<InMenuCase> { };

TEST_P(InMenuKeys, RefuseTheMainHotKeyAndFollowItsChanges)
{
    model().setGlobalHotkey(QStringLiteral("⌥Space"));
    ShortcutsTabView& shown = show();
    FilterHotkeyRecorderView* field = GetParam().cycle ? shown.cycleRecorder() : shown.filterRecorder();
    // Reads the value from where the chosen field writes it: the menus model for the cycle key,
    // the settings model for the filter key.
    const auto value = [this, &shown, field] {
        return field == shown.cycleRecorder() ? menus().menuCycleHotkey() : model().runningAppsFilterHotkey();
    };
    // Compared with whatever was there before, so the test does not depend on the default key of
    // either field.
    const QString before = value();

    record(field, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(value(), before);
    EXPECT_TRUE(field->messageLabel()->isVisible());
    EXPECT_EQ(field->messageLabel()->text(), QStringLiteral("Cannot use same key as main menu hotkey"));
    // The refusal message is temporary: it is still up once record() has returned and gone two
    // seconds later.
    scheduler.advance(2s);
    EXPECT_FALSE(field->messageLabel()->isVisible());

    // A new main hot key: the old one is free, the new one refused.
    model().setGlobalHotkey(QStringLiteral("⌃⌥K"));
    // The field has to compare with the main hot key as it is now, not as it was when the page was
    // made. ⌥Space, refused above, is accepted after the change, and ⌃⌥K is refused and leaves
    // ⌥Space in place.
    record(field, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(value(), QStringLiteral("⌥Space"));
    record(field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(value(), QStringLiteral("⌥Space"));
    EXPECT_TRUE(field->showsValidationError());
}

INSTANTIATE_TEST_SUITE_P(Fields, InMenuKeys,
                         ::testing::Values(InMenuCase{"cycle menus", true}, InMenuCase{"running apps filter", false}));

TEST_F(ShortcutsPage, MainHotKeyMayEqualTheInMenuKeysWhichMayEqualEachOther)
{
    ShortcutsTabView& shown = show();
    // Both in-menu fields take J, since neither is checked against the other. Once the main hot
    // key is ⌘J, the filter field refuses ⌘J and keeps J.
    record(shown.filterRecorder(), Qt::Key_J);
    record(shown.cycleRecorder(), Qt::Key_J);
    EXPECT_EQ(model().runningAppsFilterHotkey(), QStringLiteral("J"));
    EXPECT_EQ(menus().menuCycleHotkey(), QStringLiteral("J"));
    record(shown.keyboardRecorder(), Qt::Key_J, Qt::MetaModifier);
    record(shown.filterRecorder(), Qt::Key_J, Qt::MetaModifier);
    EXPECT_EQ(model().globalHotkey(), QStringLiteral("⌘J"));
    // Now refused by the filter field only.
    EXPECT_EQ(model().runningAppsFilterHotkey(), QStringLiteral("J"));
    // The commit delay passes inside record(), yet the field goes on recording, because a key
    // without a modifier ends nothing here.
    record(shown.keyboardRecorder(), Qt::Key_J);
    EXPECT_TRUE(shown.keyboardRecorder()->isRecording()) << "a bare key is no main hot key";
}

// index is the entry's place in the picker, stored the text kept in the model and the settings,
// and label the text shown to the user. doubleTap selects the picker and, with it, the setting
// that is read and written.
struct PickerCase {
    const char* name;
    bool doubleTap;
    int index;
    const char* stored;
    const char* label;
};

void PrintTo(const PickerCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pickers : public ShortcutsPage, public ::testing::WithParamInterface<PickerCase> { };

TEST_P(Pickers, ShowAndStoreTheirValues)
{
    const PickerCase& c = GetParam();
    ShortcutsTabView& shown = show();
    HoverPicker* picker = c.doubleTap ? shown.doubleTapPicker() : shown.trackpadPicker();
    const auto value = [this, &c] {
        return c.doubleTap ? model().modifierDoubleTapKey() : model().trackpadGestureTrigger();
    };
    EXPECT_EQ(picker->itemText(c.index), QString::fromUtf8(c.label));

    // A stored value shows its label.
    if (c.doubleTap)
        model().setModifierDoubleTapKey(QString::fromUtf8(c.stored));
    else
        model().setTrackpadGestureTrigger(QString::fromUtf8(c.stored));
    // Here the picker follows a change made in the model, with no user action; the steps below
    // test the opposite direction.
    EXPECT_EQ(picker->currentText(), QString::fromUtf8(c.label));

    // The user picks it from another entry, with the keyboard.
    picker->setCurrentIndex(c.index == 0 ? 1 : c.index - 1);
    picker->setFocus();
    // The picker starts one entry away, so the key press is a real change. For index 3 it starts
    // at 2 and Down reaches 3; index 0 has nothing above it, so it starts at 1 and goes Up.
    QTest::keyClick(picker, c.index == 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(value(), QString::fromUtf8(c.stored));
    saveAutomatically();
    const auto settings = storedSettings();
    const auto stored = c.doubleTap ? settings->modifierDoubleTapKey() : settings->trackpadGestureTrigger();
    // A missing value counts as the empty text, so "Off" passes whether the settings keep an empty
    // text or nothing.
    EXPECT_EQ(stored.value_or(QString()), QString::fromUtf8(c.stored));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Entries, Pickers, ::testing::Values(
    PickerCase{"double tap off", true, 0, "", "Off"},
    PickerCase{"double tap command", true, 1, "Command", "⌘ Command"},
    PickerCase{"double tap option", true, 2, "Option", "⌥ Option"},
    PickerCase{"double tap control", true, 3, "Control", "⌃ Control"},
    PickerCase{"double tap shift", true, 4, "Shift", "⇧ Shift"},
    PickerCase{"gesture off", false, 0, "", "Off"},
    PickerCase{"three-finger tap", false, 1, "ThreeFingerTap", "Three-Finger Tap"},
    PickerCase{"three-finger double tap", false, 2, "ThreeFingerDoubleTap", "Three-Finger Double-Tap"}));
// clang-format on

TEST_F(ShortcutsPage, ThreePickerChangesWithinTheDelayMakeOneSave)
{
    // Both pickers start at "Off", so the number of Down presses fixes the result. Saves still
    // pending from this setup are run and their events dropped before counting starts.
    model().setModifierDoubleTapKey(QString());
    model().setTrackpadGestureTrigger(QString());
    ShortcutsTabView& shown = show();
    scheduler.runAll();
    events.clear();
    shown.doubleTapPicker()->setFocus();
    QTest::keyClick(shown.doubleTapPicker(), Qt::Key_Down);
    scheduler.advance(100ms);
    QTest::keyClick(shown.doubleTapPicker(), Qt::Key_Down);
    scheduler.advance(100ms);
    shown.trackpadPicker()->setFocus();
    QTest::keyClick(shown.trackpadPicker(), Qt::Key_Down);
    // The changes fall at 0, 100 and 200 ms. This step ends at 499 ms with nothing saved, and the
    // next millisecond brings the save, 300 ms after the last change. A delay counted from the
    // first change would have fired at 300 ms, within this step.
    scheduler.advance(299ms);
    EXPECT_FALSE(events.contains(QStringLiteral("settingsChanged")));
    scheduler.advance(1ms);
    EXPECT_EQ(events.count(QStringLiteral("settingsChanged")), 1);
    // Command was selected for 100 ms on the way to Option and must not be reported, because only
    // the value at the time of the save counts.
    EXPECT_EQ(events.filter(QStringLiteral("doubleTap:")), QStringList{QStringLiteral("doubleTap:Option")});
    EXPECT_EQ(events.filter(QStringLiteral("gesture:")), QStringList{QStringLiteral("gesture:ThreeFingerTap")});
}

TEST_F(ShortcutsPage, MouseChordIsSavedByTheAutomaticSave)
{
    ShortcutsTabView& shown = show();
    // This click is a Qt event that starts the recording; the chord itself arrives through the raw
    // input source.
    QTest::mouseClick(shown.mouseRecorder()->fieldLabel(), Qt::LeftButton);
    x11::InputEvent press;
    press.type = x11::InputEventType::otherMouseDown;
    press.buttonNumber = 2;
    // The order of the presses decides the meaning: the middle button is down first and never
    // released, so it is the held one, and the left press completes "MiddleHold+Left". The other
    // way round would describe a different chord.
    rawInput.sendButton(press);
    press.type = x11::InputEventType::leftMouseDown;
    press.buttonNumber = 0;
    rawInput.sendButton(press);
    runQueued();
    scheduler.advance(triggers::MouseClickRecordingHelper::confirmationDelay);
    EXPECT_EQ(model().globalMouseShortcut(), QStringLiteral("MiddleHold+Left"));
    saveAutomatically();
    EXPECT_EQ(storedSettings()->globalMouseShortcut(), QStringLiteral("MiddleHold+Left"));
    EXPECT_EQ(shown.mouseRecorder()->fieldLabel()->text(), QStringLiteral("Middle + Left"));
}

TEST_F(ShortcutsPage, RecordingCallbacksReachEveryRecorder)
{
    ShortcutsTabView& shown = show();
    // Escape ends a recording without a chord. Each recorder is finished before the next one
    // starts, so the four starts and four ends below come from four separate recordings.
    const auto startAndEscape = [](QAbstractButton* label) {
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::keyClick(label, Qt::Key_Escape);
        runQueued();
    };
    startAndEscape(shown.keyboardRecorder()->label());
    startAndEscape(shown.mouseRecorder()->fieldLabel());
    startAndEscape(shown.cycleRecorder()->label());
    startAndEscape(shown.filterRecorder()->label());
    EXPECT_EQ(events.count(QStringLiteral("recordingStarted")), 4);
    EXPECT_EQ(events.count(QStringLiteral("recordingEnded")), 4);
}

TEST_F(ShortcutsPage, APageDestroyedWhileRecordingEndsTheRecording)
{
    ShortcutsTabView& shown = show();
    QTest::mouseClick(shown.filterRecorder()->label(), Qt::LeftButton);
    QTest::mouseClick(shown.mouseRecorder()->fieldLabel(), Qt::LeftButton);
    // Asserted before the page goes away: without two recordings under way, the count of endings
    // below would prove nothing.
    ASSERT_EQ(events.count(QStringLiteral("recordingStarted")), 2);
    // Destroying the page has to report the end of each open recording, or whoever paused on the
    // start callback would never hear that it is over. The events list belongs to the fixture and
    // outlives the page.
    page.reset();
    // The focus moved from the filter field to the mouse field within the filter field's first
    // 0.1 s, so both were still recording.
    EXPECT_EQ(events.count(QStringLiteral("recordingEnded")), 2);
}

TEST_F(ShortcutsPage, WithoutCallbacksRecordingWorksTheSame)
{
    SettingsPageContext context = pageContext();
    // Both callbacks are optional, so a recorder has to work through its start, commit and end
    // with neither set.
    context.onHotkeyRecordingStarted = nullptr;
    context.onHotkeyRecordingEnded = nullptr;
    ShortcutsTabView& shown = show(context);
    record(shown.filterRecorder(), Qt::Key_Return);
    EXPECT_EQ(model().runningAppsFilterHotkey(), QStringLiteral("Return"));
    EXPECT_FALSE(events.contains(QStringLiteral("recordingStarted")));
}

TEST_F(ShortcutsPage, EveryControlIsNamedAndReachedByTab)
{
    // The two main shortcuts need values so that their clear buttons have something to clear and
    // take part in the Tab order.
    model().setGlobalHotkey(QStringLiteral("⌥Space"));
    model().setGlobalMouseShortcut(QStringLiteral("RightHold+Left"));
    ShortcutsTabView& shown = show();
    struct Named {
        QWidget* widget;
        const char* name;
        QAccessible::Role role;
    };
    // The rows stand in the order in which Tab should visit them, since expectedOrder is filled
    // from this table.
    const Named table[] = {
        {shown.keyboardRecorder()->label(), "Keyboard", QAccessible::Button},
        {shown.keyboardRecorder()->clearButton(), "Clear hotkey", QAccessible::Button},
        {shown.mouseRecorder()->fieldLabel(), "Mouse Clicks", QAccessible::Button},
        {shown.mouseRecorder()->clearButton(), "Clear mouse shortcut", QAccessible::Button},
        {shown.doubleTapPicker(), "Double-Tap to Open", QAccessible::ComboBox},
        {shown.trackpadPicker(), "Trackpad Gesture", QAccessible::ComboBox},
        {shown.cycleRecorder()->label(), "Cycle Menus", QAccessible::Button},
        {shown.filterRecorder()->label(), "Running Apps Filter", QAccessible::Button},
    };
    QList<QWidget*> expectedOrder;
    for (const Named& entry : table) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry.widget);
        // Fatal, because the pointer is dereferenced in the lines that follow.
        ASSERT_NE(accessible, nullptr) << entry.name;
        EXPECT_EQ(accessible->role(), entry.role) << entry.name;
        if (entry.role == QAccessible::ComboBox) {
            // On Linux a combo box's name is its current text; assistive technology reads its
            // label through the label relation.
            QStringList labels;
            for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            EXPECT_EQ(labels, QStringList{QString::fromUtf8(entry.name)});
        } else {
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(entry.name));
        }
        expectedOrder << entry.widget;
    }
    // The shown chord is the field's description.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(shown.mouseRecorder()->fieldLabel())->text(QAccessible::Description),
        QStringLiteral("Right + Left"));

    // Tab walks the controls top to bottom (the in-menu fields have nothing to clear: "Z", "").
    shown.keyboardRecorder()->label()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 7; ++i) {
        // Each Tab goes to the widget that has the focus at that moment, as a real key press
        // would, so the walk follows the page's own focus chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    EXPECT_EQ(order.mid(0, 7), expectedOrder.mid(0, 7));
}

TEST_F(ShortcutsPage, RendersForPeopleToLookAt)
{
    // A named font in a fixed pixel size keeps the picture from depending on the desktop's default
    // font. It is set before the page is made, so the layout is computed with it.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    model().setGlobalHotkey(QStringLiteral("⌥Space"));
    model().setGlobalMouseShortcut(QStringLiteral("RightHold+Left"));
    model().setModifierDoubleTapKey(QStringLiteral("Command"));
    ShortcutsTabView& shown = show();
    // save() does not create missing folders, so the path is made first; mkpath() also succeeds
    // when it already exists.
    QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
    EXPECT_TRUE(shown.grab().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/shortcuts.png")));

    // Recording, and a refusal shown in the filter field.
    QTest::mouseClick(shown.keyboardRecorder()->label(), Qt::LeftButton);
    // ⌥Space is the main hot key set above, so the filter field refuses it. Only the commit delay
    // has passed when the picture is taken, so the message is still visible.
    record(shown.filterRecorder(), Qt::Key_Space, Qt::AltModifier);
    QTest::mouseClick(shown.keyboardRecorder()->label(), Qt::LeftButton);
    EXPECT_TRUE(shown.grab().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/shortcuts-recording.png")));
    QApplication::setFont(QFont());
}

} // namespace
