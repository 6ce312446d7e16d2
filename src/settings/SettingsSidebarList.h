#pragma once

#include "settings/HoverListView.h"
#include "viewmodels/SettingTab.h"

#include <optional>

class QStandardItemModel;

namespace quorbi {

// The sidebar's list of the fifteen tabs, one painted row each in sidebar order. A click, an
// arrow key moving the current row, or Return chooses the row's tab (`tabChosen`); showing a
// tab chosen elsewhere (`setSelectedTab`) announces nothing. The rows are named by their titles
// for assistive technology.
class SettingsSidebarList : public HoverListView {
    Q_OBJECT
public:
    explicit SettingsSidebarList(QWidget* parent = nullptr);

    // Marks `tab` as the selected and current row without choosing it.
    void setSelectedTab(SettingTab tab);
    SettingTab tabAt(int row) const;
    std::optional<SettingTab> hoveredTab() const;

signals:
    void tabChosen(quorbi::SettingTab tab);

private:
    QStandardItemModel* m_model = nullptr;
    bool m_settingSelection = false;
};

} // namespace quorbi
