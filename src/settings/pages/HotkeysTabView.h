#pragma once

#include "components/SettingsPage.h"
#include "platform/notify/NotificationCenter.h"
#include "settings/SettingsPageContext.h"
#include "shared/OptionEnumerations.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quorbi {

class CustomColorPicker;
class HoverPicker;
class KeyAssignmentRow;
class KeyCapView;
class SettingsViewModel;
class Shortcut;
class SliderRow;
class SwitchToggle;

// The Hotkeys page: the launch-key badge settings, an on-screen keyboard whose free caps are
// dragged onto ring slots to give them launch keys, and the active menu's assignments with a
// button to remove each. Badge changes are saved at once; launch-key and badge changes raise
// the window's unsaved-hotkeys flag, which only the window lowers. The page listens to the
// shortcut and active-menu notifications only while it is shown. GUI thread.
class HotkeysTabView : public SettingsPage {
    Q_OBJECT
public:
    using Assignment = std::pair<QString, std::shared_ptr<Shortcut>>;

    explicit HotkeysTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~HotkeysTabView() override;

    // The keyboard, row by row, each row left to right.
    static const QList<QStringList>& keyboardRows();
    // Sorts by key text in Unicode scalar order, keeping the given order among equal keys.
    static void sortAssignments(std::vector<Assignment>& assignments);
    // "75%" for 0.75.
    static QString badgeSizeText(double scale);

    // The upper-cased filter key, and the upper-cased menu-cycle key when there is one.
    QSet<QString> reservedKeys() const;
    const QSet<QString>& assignedKeys() const { return m_assignedKeys; }
    const std::vector<Assignment>& keyAssignments() const { return m_keyAssignments; }

    // Reads the active menu's launch keys from the store; raises the unsaved flag when asked.
    void loadKeyAssignments(bool markUnsaved);
    // Clears the shortcut's launch key, saves it, announces the change and reloads.
    void removeAssignment(const std::shared_ptr<Shortcut>& shortcut);

    bool isObservingNotifications() const { return !m_observers.empty(); }
    KeyCapView* cap(const QString& key) const { return m_caps.value(key); }
    QList<KeyAssignmentRow*> assignmentRows() const { return m_rows; }
    QWidget* assignedKeysSection() const { return m_assignedSection; }
    SliderRow* badgeSizeSlider() const { return m_badgeSize; }
    QLabel* badgeSizeLabel() const { return m_badgeSizeLabel; }
    HoverPicker* positionPicker() const { return m_position; }
    CustomColorPicker* badgeColorField() const { return m_badgeColor; }
    SwitchToggle* hideBadgesSwitch() const { return m_hideBadges; }
    QWidget* positionRow() const { return m_positionRow; }
    QWidget* badgeColorRow() const { return m_badgeColorRow; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct BadgeValues {
        double scale = 0;
        LaunchKeyBadgePosition position = LaunchKeyBadgePosition::bottomTrailing;
        QColor color;
        bool hidden = false;
        bool operator==(const BadgeValues&) const = default;
    };

    void buildHeaderPanel();
    void buildBadgePanel();
    void buildKeyboard();
    void buildAssignedKeys();
    BadgeValues badgeValues() const;
    // A badge setting was assigned: saves and raises the flag when its value really changed.
    void badgeValueAssigned();
    void badgeSettingChanged();
    void markUnsaved();
    void refreshBadgeControls();
    void refreshCaps();
    void rebuildAssignmentRows();
    void stopObserving();

    SettingsPageContext m_context;
    SettingsViewModel& m_settings;
    std::vector<notify::NotificationCenter::ObserverId> m_observers;
    // The badge values last seen while shown, so an equal assignment does not count as a change.
    std::optional<BadgeValues> m_seenBadgeValues;

    QSet<QString> m_assignedKeys;
    std::vector<Assignment> m_keyAssignments;

    SliderRow* m_badgeSize = nullptr;
    QLabel* m_badgeSizeLabel = nullptr;
    HoverPicker* m_position = nullptr;
    CustomColorPicker* m_badgeColor = nullptr;
    SwitchToggle* m_hideBadges = nullptr;
    QWidget* m_positionRow = nullptr;
    QWidget* m_badgeColorRow = nullptr;
    QHash<QString, KeyCapView*> m_caps;
    QWidget* m_assignedSection = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QList<KeyAssignmentRow*> m_rows;
    QList<QWidget*> m_rowDividers;
};

} // namespace quorbi
