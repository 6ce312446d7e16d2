#pragma once

#include "settings/window/HoverListView.h"
#include "viewmodels/SettingTab.h"

#include <optional>

class QStandardItemModel;

namespace quorbi {

class AnimationEngine;
class SettingTabRowDelegate;

// The sidebar's list of the fifteen tabs, one painted row each in sidebar order. A click, an
// arrow key moving the current row, or Return chooses the row's tab (`tabChosen`); showing a
// tab chosen elsewhere (`setSelectedTab`) announces nothing. The rows are named by their titles
// for assistive technology.
class SettingsSidebarList : public HoverListView {
    Q_OBJECT
public:
    explicit SettingsSidebarList(QWidget* parent = nullptr);

    // Fades the rows' selection and hover fills on `engine` (which must outlive the list),
    // repainting while it runs; without one they change at once.
    void setAnimationEngine(AnimationEngine* engine);
    SettingTabRowDelegate* rowDelegate() const { return m_delegate; }

    // Marks `tab` as the selected and current row without choosing it.
    void setSelectedTab(SettingTab tab);
    SettingTab tabAt(int row) const;
    std::optional<SettingTab> hoveredTab() const;

signals:
    void tabChosen(quorbi::SettingTab tab);

private:
    void updateRowStates();

    QStandardItemModel* m_model = nullptr;
    SettingTabRowDelegate* m_delegate = nullptr;
    QMetaObject::Connection m_frameConnection;
    bool m_settingSelection = false;
};

} // namespace quorbi
