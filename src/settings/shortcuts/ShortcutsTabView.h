#pragma once

#include "settings/SettingsPageContext.h"

#include <QWidget>

namespace quorbi {

class FilterHotkeyRecorderView;
class HotkeyRecorderView;
class HoverPicker;
class MouseClickRecorderView;

// The Shortcuts page: section "Launch" (the hot key, the mouse chord, the double-tap modifier
// and the touchpad gesture) and section "In Menu" (the menu-cycle and running-apps filter keys).
// It keeps no copy of a value: the recorders and pickers read and write the settings and menus
// models; the cycle key is stored at once, the others by the settings model's automatic save.
// The menus are reloaded each time the page comes on screen. Needs the menus model.
class ShortcutsTabView : public QWidget {
    Q_OBJECT
public:
    // The "Double-Tap to Open" and "Trackpad Gesture" entries: stored value, label.
    struct PickerEntry {
        QString value;
        QString label;
    };
    static const QList<PickerEntry>& doubleTapEntries();
    static const QList<PickerEntry>& trackpadGestureEntries();

    explicit ShortcutsTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~ShortcutsTabView() override;

    HotkeyRecorderView* keyboardRecorder() const { return m_keyboard; }
    MouseClickRecorderView* mouseRecorder() const { return m_mouse; }
    HoverPicker* doubleTapPicker() const { return m_doubleTap; }
    HoverPicker* trackpadPicker() const { return m_trackpad; }
    FilterHotkeyRecorderView* cycleRecorder() const { return m_cycle; }
    FilterHotkeyRecorderView* filterRecorder() const { return m_filter; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSettings();

    SettingsPageContext m_context;
    HotkeyRecorderView* m_keyboard = nullptr;
    MouseClickRecorderView* m_mouse = nullptr;
    HoverPicker* m_doubleTap = nullptr;
    HoverPicker* m_trackpad = nullptr;
    FilterHotkeyRecorderView* m_cycle = nullptr;
    FilterHotkeyRecorderView* m_filter = nullptr;
    bool m_appeared = false;
};

} // namespace quorbi
