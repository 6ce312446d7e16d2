/*
 * Builds the settings page for opening and steering the menu, and ties its controls to the view
 * models in both directions. A recorder or picker writes its choice into SettingsViewModel or
 * MenusViewModel; the model's change signal then runs showSettings, which brings the controls back
 * in line, so the models stay the one source of these values. The start and end of a recording are
 * passed to the context's callbacks, and the destructor cancels a recording still running so that
 * its end is reported too. The menus are loaded when the page is first shown, not when it is
 * built.
 */
#include "settings/shortcuts/ShortcutsTabView.h"

#include "components/HoverPicker.h"
#include "components/LabelledRow.h"
#include "components/SettingsCard.h"
#include "components/SettingsPage.h"
#include "components/SettingsSection.h"
#include "components/Theme.h"
#include "settings/shortcuts/FilterHotkeyRecorderView.h"
#include "settings/shortcuts/HotkeyRecorderView.h"
#include "settings/shortcuts/MouseClickRecorderView.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr qreal recorderLabelWidth = 120;
constexpr qreal pickerWidth = 160;

// The value travels as the item's data, which currentDataChanged delivers and setCurrentData
// takes; the label is only for display.
HoverPicker* makePicker(const QList<ShortcutsTabView::PickerEntry>& entries, QWidget* parent)
{
    auto* picker = new HoverPicker(parent);
    for (const auto& entry : entries)
        picker->addItem(entry.label, entry.value);
    return picker;
}

// The two pickers share one width: 160 pt, or more where a font needs it for the longest entry.
void setPickerWidths(std::initializer_list<HoverPicker*> pickers)
{
    // Measured in one pass and applied in a second, so both pickers get the final maximum: with a
    // base of 160 and hints of 150 and 175, both become 175.
    int width = Theme::px(pickerWidth);
    for (HoverPicker* picker : pickers)
        width = std::max(width, picker->sizeHint().width());
    for (HoverPicker* picker : pickers)
        picker->setFixedWidth(width);
}

// A recorder's label sits in a frame 120 pt wide; a font that needs more for the label widens it
// rather than cutting the label short.
LabelledRow* recorderRow(const QString& label, QWidget* recorder, const QString& help)
{
    auto* row = new LabelledRow(label, recorder, help);
    row->label()->setMinimumWidth(Theme::px(recorderLabelWidth));
    return row;
}

} // namespace

const QList<ShortcutsTabView::PickerEntry>& ShortcutsTabView::doubleTapEntries()
{
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid. The first string goes to the settings and the second is what the picker shows, so
    // rewording a label leaves stored choices intact.
    static const QList<PickerEntry> entries{
        {QString(), QStringLiteral("Off")},
        {QStringLiteral("Command"), QStringLiteral("\u2318 Command")},
        {QStringLiteral("Option"), QStringLiteral("\u2325 Option")},
        {QStringLiteral("Control"), QStringLiteral("\u2303 Control")},
        {QStringLiteral("Shift"), QStringLiteral("\u21E7 Shift")},
    };
    return entries;
}

const QList<ShortcutsTabView::PickerEntry>& ShortcutsTabView::trackpadGestureEntries()
{
    static const QList<PickerEntry> entries{
        {QString(), QStringLiteral("Off")},
        {QStringLiteral("ThreeFingerTap"), QStringLiteral("Three-Finger Tap")},
        {QStringLiteral("ThreeFingerDoubleTap"), QStringLiteral("Three-Finger Double-Tap")},
    };
    return entries;
}

ShortcutsTabView::ShortcutsTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    // settings and scheduler are used without a check and must be set; menus may be null and is
    // tested wherever this page uses it. The lambdas below capture the model pointers as they are,
    // so the models must outlive the fields.
    SettingsViewModel* settings = m_context.settings;
    MenusViewModel* menus = m_context.menus;
    base::Scheduler& scheduler = *m_context.scheduler;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new SettingsPage(this);
    layout->addWidget(page);

    // Recording callbacks go to every recorder unchanged.
    const auto connectRecording = [this](auto* recorder) {
        using Recorder = std::remove_pointer_t<decltype(recorder)>;
        // The callback is copied into the lambda, and an empty one is skipped. Both signals come
        // from RecorderField, so one generic lambda serves the different recorder types.
        connect(recorder, &Recorder::recordingStarted, this, [started = m_context.onHotkeyRecordingStarted] {
            if (started)
                started();
        });
        // Emitted after a commit and after a cancel alike, so whatever the start callback did can
        // be undone either way.
        connect(recorder, &Recorder::recordingEnded, this, [ended = m_context.onHotkeyRecordingEnded] {
            if (ended)
                ended();
        });
    };

    SettingsCard* launch = page->addSection(QStringLiteral("Launch"))->card();

    // The binding reads the model at each call, so a refresh is enough to show a value changed
    // elsewhere.
    m_keyboard =
        new HotkeyRecorderView(TextBinding{[settings] { return settings->globalHotkey(); },
                                           [settings](const QString& text) { settings->setGlobalHotkey(text); }},
                               scheduler);
    // The binding has already written the text when this signal arrives, so the setter gets the
    // same text twice for one commit. A cancel goes through the binding alone.
    connect(m_keyboard, &HotkeyRecorderView::hotkeyChanged, settings, &SettingsViewModel::setGlobalHotkey);
    connectRecording(m_keyboard);
    launch->addRow(recorderRow(QStringLiteral("Keyboard"), m_keyboard,
                               QStringLiteral("Click the field and press your desired key combination")));
    launch->addDivider();

    m_mouse = new MouseClickRecorderView(
        TextBinding{[settings] { return settings->globalMouseShortcut(); },
                    [settings](const QString& text) { settings->setGlobalMouseShortcut(text); }},
        m_context.rawInput, scheduler);
    connect(m_mouse, &MouseClickRecorderView::mouseShortcutChanged, settings,
            &SettingsViewModel::setGlobalMouseShortcut);
    connectRecording(m_mouse);
    launch->addRow(recorderRow(
        QStringLiteral("Mouse Clicks"), m_mouse,
        QStringLiteral("Click the field and perform a mouse click pattern (e.g., hold right + click left)")));
    launch->addDivider();

    m_doubleTap = makePicker(doubleTapEntries(), this);
    // The picker hands out a QVariant, so a lambda turns it into the string the setter is given.
    connect(m_doubleTap, &HoverPicker::currentDataChanged, settings,
            [settings](const QVariant& value) { settings->setModifierDoubleTapKey(value.toString()); });
    launch->addRow(new LabelledRow(QStringLiteral("Double-Tap to Open"), m_doubleTap,
                                   QStringLiteral("Quickly press this key twice to open the menu")));
    launch->addDivider();

    m_trackpad = makePicker(trackpadGestureEntries(), this);
    connect(m_trackpad, &HoverPicker::currentDataChanged, settings,
            [settings](const QVariant& value) { settings->setTrackpadGestureTrigger(value.toString()); });
    launch->addRow(new LabelledRow(QStringLiteral("Trackpad Gesture"), m_trackpad,
                                   QStringLiteral("Tap the trackpad with three fingers to open the menu")));

    // Called once both pickers are filled, since the longest entry can decide the width.
    setPickerWidths({m_doubleTap, m_trackpad});

    SettingsCard* inMenu = page->addSection(QStringLiteral("In Menu"))->card();

    // Without a menus model the field reads as empty and drops what is written to it, but its row
    // still appears.
    m_cycle = new FilterHotkeyRecorderView(TextBinding{[menus] { return menus ? menus->menuCycleHotkey() : QString(); },
                                                       [menus](const QString& text) {
                                                           if (menus)
                                                               menus->setMenuCycleHotkey(text);
                                                       }},
                                           scheduler);
    // Runs for a committed key and for the trash button, so clearing the key is stored at once as
    // well. A cancelled recording does not pass here: it only writes the old text back through the
    // binding.
    connect(m_cycle, &FilterHotkeyRecorderView::hotkeyChanged, this, [menus](const QString& text) {
        if (!menus)
            return;
        menus->setMenuCycleHotkey(text);
        // Stored at once, not by the automatic save.
        menus->updateMenuCycleHotkey();
    });
    connectRecording(m_cycle);
    inMenu->addRow(
        recorderRow(QStringLiteral("Cycle Menus"), m_cycle,
                    QStringLiteral("Press to cycle through menus when the menu is open (allows bare keys)")));
    inMenu->addDivider();

    // This key lives in the settings model, not in the menus model like the cycle key, so there is
    // no null case to handle.
    m_filter = new FilterHotkeyRecorderView(
        TextBinding{[settings] { return settings->runningAppsFilterHotkey(); },
                    [settings](const QString& text) { settings->setRunningAppsFilterHotkey(text); }},
        scheduler);
    connect(m_filter, &FilterHotkeyRecorderView::hotkeyChanged, settings,
            &SettingsViewModel::setRunningAppsFilterHotkey);
    connectRecording(m_filter);
    inMenu->addRow(
        recorderRow(QStringLiteral("Running Apps Filter"), m_filter,
                    QStringLiteral("Press to toggle running apps filter when the menu is open (allows bare keys)")));

    // The fields show the models' values as they change.
    connect(settings, &SettingsViewModel::globalHotkeyChanged, this, &ShortcutsTabView::showSettings);
    connect(settings, &SettingsViewModel::globalMouseShortcutChanged, this, &ShortcutsTabView::showSettings);
    connect(settings, &SettingsViewModel::modifierDoubleTapKeyChanged, this, &ShortcutsTabView::showSettings);
    connect(settings, &SettingsViewModel::trackpadGestureTriggerChanged, this, &ShortcutsTabView::showSettings);
    connect(settings, &SettingsViewModel::runningAppsFilterHotkeyChanged, this, &ShortcutsTabView::showSettings);
    if (menus)
        connect(menus, &MenusViewModel::menuCycleHotkeyChanged, this, &ShortcutsTabView::showSettings);
    // Comes last because it touches all six controls. It also gives the in-menu fields the main
    // hot key they compare with, which is empty until then.
    showSettings();
}

ShortcutsTabView::~ShortcutsTabView()
{
    // A page replaced or closed while a field records still ends the recording, or the triggers
    // stopped for it would stay off.
    for (KeyChordRecorderField* field :
         {static_cast<KeyChordRecorderField*>(m_keyboard), static_cast<KeyChordRecorderField*>(m_cycle),
          static_cast<KeyChordRecorderField*>(m_filter)}) {
        // An idle field is left alone: cancelRecording would write back the text saved at its last
        // start, which may be outdated or empty. The fields are children and still exist here,
        // since QWidget deletes them only after this body.
        if (field->isRecording())
            field->cancelRecording();
    }
    // The mouse field is not a KeyChordRecorderField, so it cannot join the list above.
    if (m_mouse->isRecording())
        m_mouse->cancelRecording();
}

void ShortcutsTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // does not count as the page appearing. m_appeared then limits the load to the first show that
    // does.
    if (event->spontaneous() || m_appeared)
        return;
    m_appeared = true;
    if (m_context.menus)
        m_context.menus->loadMenus();
}

// One changed value refreshes all the controls. A field that is recording keeps its prompt or the
// keys detected so far, because its shown text depends on isRecording().
void ShortcutsTabView::showSettings()
{
    SettingsViewModel* settings = m_context.settings;
    // The in-menu keys are compared with the main hot key as it is now.
    const QString mainHotkey = settings->globalHotkey();
    // After the main key changes from "F5" to "F6", for example, both in-menu fields refuse "F6"
    // and accept "F5" again.
    m_cycle->setMainHotkey(mainHotkey);
    m_filter->setMainHotkey(mainHotkey);
    m_keyboard->refresh();
    m_mouse->refresh();
    m_cycle->refresh();
    m_filter->refresh();
    m_doubleTap->setCurrentData(settings->modifierDoubleTapKey());
    m_trackpad->setCurrentData(settings->trackpadGestureTrigger());
}

} // namespace quorbi
