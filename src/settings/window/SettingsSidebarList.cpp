/*
 * Fills a list with one row per settings tab and turns clicks, activation and moves of the current
 * row into tabChosen. Selection and hover changes meet in updateRowStates, which hands both to the
 * delegate and repaints. A flag held during setSelectedTab keeps selections made by the program
 * from being reported as choices.
 */
#include "settings/window/SettingsSidebarList.h"

#include "components/AnimationEngine.h"
#include "settings/window/SettingTabRowDelegate.h"

#include <QStandardItemModel>

namespace quorbi {

SettingsSidebarList::SettingsSidebarList(QWidget* parent)
    : HoverListView(parent)
    , m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("settingsSidebarList"));
    setAccessibleName(QStringLiteral("Settings"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const SettingTab tab : allSettingTabs()) {
        auto* item = new QStandardItem(rawValue(tab));
        item->setData(static_cast<int>(tab), SettingTabRowDelegate::tabRole);
        item->setEditable(false);
        m_model->appendRow(item);
    }
    // The model has to be set before the connections below, because setModel gives the view a new
    // selection model and they must attach to that one.
    setModel(m_model);
    m_delegate = new SettingTabRowDelegate(this);
    setItemDelegate(m_delegate);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateRowStates(); });
    connect(this, &HoverListView::hoveredRowChanged, this, [this] { updateRowStates(); });

    // Clicking a row that is not current reports its tab here on the press and again from the
    // click, so receivers must accept the same tab twice in a row.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!m_settingSelection && current.isValid())
            emit tabChosen(tabAt(current.row()));
    });
    // A click on the row already current changes nothing above, yet still chooses it.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit tabChosen(tabAt(index.row()));
    });
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit tabChosen(tabAt(index.row()));
    });
}

// Dropping the old connection first keeps a replaced engine from still causing repaints; on the
// first call there is none and the disconnect does nothing.
void SettingsSidebarList::setAnimationEngine(AnimationEngine* engine)
{
    disconnect(m_frameConnection);
    m_delegate->setAnimationEngine(engine);
    if (engine)
        m_frameConnection = connect(engine, &AnimationEngine::frame, viewport(), qOverload<>(&QWidget::update));
}

// Passes -1 as the selected row when nothing is selected.
void SettingsSidebarList::updateRowStates()
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    m_delegate->setRowStates(selected.isEmpty() ? -1 : selected.first().row(), hoveredRow());
    viewport()->update();
}

// Uses the tab's numeric value as its row, so allSettingTabs must list the tabs in the order of
// their enum values. The flag silences only the report: selectionChanged still arrives and updates
// the painted rows.
void SettingsSidebarList::setSelectedTab(SettingTab tab)
{
    const QModelIndex index = m_model->index(static_cast<int>(tab), 0);
    m_settingSelection = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_settingSelection = false;
}

SettingTab SettingsSidebarList::tabAt(int row) const
{
    return static_cast<SettingTab>(m_model->index(row, 0).data(SettingTabRowDelegate::tabRole).toInt());
}

std::optional<SettingTab> SettingsSidebarList::hoveredTab() const
{
    // A negative row means that the pointer is over no row.
    if (hoveredRow() < 0)
        return std::nullopt;
    return tabAt(hoveredRow());
}

} // namespace quorbi
