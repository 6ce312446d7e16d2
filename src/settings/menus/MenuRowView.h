#pragma once

#include "model/Menu.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;

namespace quorbi::base {
class Scheduler;
}

namespace quorbi {

class AlertPresenting;
class AnimationEngine;
class FilledPanel;
class HotkeyRecorderView;
class RevealTransition;
class TintedButton;

// One row of the Menus page: the active mark, the menu's name, its direct-launch hot key one
// character a cap, and, while the pointer is over the row (or the keyboard focus is on the row or
// its buttons), buttons to unfold the hot-key editor, rename and delete. A click on the row
// selects the menu.
// The main menu's row never offers the editor, renaming or key caps. The row changes nothing
// itself: every change leaves through its callbacks. It reads the record each time it is given
// one (`setState`), so the page updates it in place and its own state (unfolded editor, an
// open dialog) lives as long as the row. Dialogs go through the alert interface. GUI thread.
class MenuRowView : public QWidget {
    Q_OBJECT
public:
    struct State {
        std::shared_ptr<Menu> menu;
        bool isActive = false;
        // The main hot key and the menu-cycle key, which the direct-launch key must not equal.
        QString mainHotkey;
        QString menuCycleHotkey;
        bool canDelete = false;
    };

    struct Callbacks {
        std::function<void()> onSelect;
        std::function<void(const QString&)> onRename;
        std::function<void()> onDelete;
        std::function<void(const QString&)> onHotkeyChanged;
        std::function<void()> onHotkeyRecordingStarted;
        std::function<void()> onHotkeyRecordingEnded;
    };

    // `alerts`, `animations` and `scheduler` (the recorder's timers) must outlive the row.
    MenuRowView(State state, Callbacks callbacks, AlertPresenting& alerts, AnimationEngine& animations,
                base::Scheduler& scheduler, QWidget* parent = nullptr);
    ~MenuRowView() override;

    // The record and the page's values as they are now; the row's own state is kept.
    void setState(State state);
    const State& state() const { return m_state; }

    // One text per character of a hot key, in order ("⌥Space" gives ⌥, S, p, a, c, e).
    static QStringList hotkeyCharacters(const QString& hotkey);
    // What the direct-launch recorder must refuse: the main hot key (even when empty), then the
    // cycle key when it is not empty.
    QStringList existingHotkeys() const;

    bool isMainMenu() const;
    bool isHovering() const { return m_isHovering; }
    bool isExpanded() const { return m_isExpanded; }
    bool isShowingRenameDialog() const { return m_showRenameDialog; }
    bool isShowingDeleteConfirmation() const { return m_showDeleteConfirmation; }
    QString editedName() const { return m_editedName; }
    // The key caps shown now (none when hidden).
    QStringList shownKeyCaps() const;

    QLabel* nameLabel() const { return m_name; }
    FilledPanel* activeMark() const { return m_activeMark; }
    TintedButton* keyboardButton() const { return m_keyboardButton; }
    TintedButton* renameButton() const { return m_renameButton; }
    TintedButton* deleteButton() const { return m_deleteButton; }
    QWidget* editor() const { return m_editor; }
    HotkeyRecorderView* recorder() const { return m_recorder; }
    RevealTransition* editorTransition() const { return m_editorTransition; }

    // The three actions behind the buttons.
    void toggleExpanded();
    void requestRename();
    void requestDelete();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader(QHBoxLayout* header);
    void buildEditor();
    void select();
    void setHovering(bool hovering);
    void refresh();
    void refreshButtons();
    void refreshKeyCaps();
    void refreshRecorder();
    bool focusInside() const;
    QString currentHotkey() const;

    State m_state;
    Callbacks m_callbacks;
    AlertPresenting& m_alerts;
    AnimationEngine& m_animations;
    base::Scheduler& m_scheduler;

    bool m_showRenameDialog = false;
    QString m_editedName;
    bool m_isHovering = false;
    bool m_showDeleteConfirmation = false;
    bool m_isExpanded = false;
    bool m_pressed = false;

    FilledPanel* m_activeMark = nullptr;
    QLabel* m_name = nullptr;
    FilledPanel* m_keyCaps = nullptr;
    QHBoxLayout* m_keyCapsLayout = nullptr;
    QList<QLabel*> m_keyCapLabels;
    QWidget* m_buttons = nullptr;
    TintedButton* m_keyboardButton = nullptr;
    TintedButton* m_renameButton = nullptr;
    TintedButton* m_deleteButton = nullptr;
    QWidget* m_editor = nullptr;
    HotkeyRecorderView* m_recorder = nullptr;
    RevealTransition* m_editorTransition = nullptr;
    QMetaObject::Connection m_focusConnection;
};

} // namespace quorbi
