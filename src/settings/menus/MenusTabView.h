#pragma once

#include "components/SettingsPage.h"
#include "model/Menu.h"
#include "settings/SettingsPageContext.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>

class QVBoxLayout;

namespace quorbi {

class FilterHotkeyRecorderView;
class LabelledRow;
class MenuRowView;
class TintedButton;

// The Menus page: what menus are for, one row per stored menu (select, rename, delete, the
// direct-launch key), "Add Menu", and the menu-cycle key. The page keeps no copy of the data:
// it shows the menus model and hands every change to it, or, to select a menu, to its menu
// repository, both of which store at once. Rows are kept by menu id and updated in place when
// the list reloads, so a row's own state (an unfolded editor, an open dialog) survives. The
// menus are loaded when the page first comes on screen. Needs the context's menus model. GUI
// thread.
class MenusTabView : public SettingsPage {
    Q_OBJECT
public:
    explicit MenusTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~MenusTabView() override;

    // The rows in list order; the row of a menu id (null when there is none).
    QList<MenuRowView*> rows() const;
    MenuRowView* row(const QUuid& menuId) const { return m_rows.value(menuId); }
    TintedButton* addMenuButton() const { return m_addMenu; }
    FilterHotkeyRecorderView* cycleRecorder() const { return m_cycleRecorder; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildAbout();
    void buildManagement();
    void buildCycleKey();
    void reloadRows();
    void orderFocusChain();
    void refreshCycleRecorder();
    MenuRowView* makeRow(const std::shared_ptr<Menu>& menu);
    // The menu of that id in the model's list as it is now; null once it is gone.
    std::shared_ptr<Menu> menuWithId(const QUuid& id) const;
    void selectMenu(const QUuid& id);
    void handleCycleKey(const QString& key);

    SettingsPageContext m_context;
    SettingsViewModel& m_settings;
    MenusViewModel& m_menus;
    bool m_appeared = false;

    QVBoxLayout* m_rowColumn = nullptr;
    QHash<QUuid, MenuRowView*> m_rows;
    QList<QUuid> m_order;
    TintedButton* m_addMenu = nullptr;
    FilterHotkeyRecorderView* m_cycleRecorder = nullptr;
};

} // namespace quorbi
