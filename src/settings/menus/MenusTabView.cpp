/*
 * Builds the page in three sections and keeps its rows matched to the menus model's list. Edits
 * from rows and from the cycle field go out to the model or its repository, and the display
 * follows when the model's signals lead back to reloadRows. That method matches rows to menus by
 * id, drops those whose menu is gone, puts the column in list order and then rebuilds the Tab
 * order. A change of the main or the cycle hot key also runs it, because each row carries both
 * keys in its state.
 */
#include "settings/menus/MenusTabView.h"

#include "components/LabelledRow.h"
#include "components/SettingsCard.h"
#include "components/SettingsSection.h"
#include "components/Theme.h"
#include "model/MenuRepositoryProtocol.h"
#include "settings/menus/MenuRowView.h"
#include "settings/menus/TintedButton.h"
#include "settings/shortcuts/FilterHotkeyRecorderView.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <QLabel>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace quorbi {

namespace {

constexpr qreal aboutPoints = 12;
constexpr qreal cycleLabelWidth = 120;

// The parent supplies the font and the palette as well as owning the label, so it must not be
// null. Plain text format keeps Qt from reading the text as markup.
QLabel* makeAboutText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(parent, aboutPoints));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(parent->palette()));
    label->setPalette(palette);
    return label;
}

} // namespace

// The settings and menus pointers in the context are dereferenced here, so both must be set. The
// build steps come first because reloadRows needs the row column and the "Add Menu" button, and
// refreshCycleRecorder needs the recorder. The closing calls show whatever the models hold
// already; loading waits for the first show.
MenusTabView::MenusTabView(const SettingsPageContext& context, QWidget* parent)
    : SettingsPage(parent)
    , m_context(context)
    , m_settings(*context.settings)
    , m_menus(*context.menus)
{
    setObjectName(QStringLiteral("menusTab"));
    buildAbout();
    buildManagement();
    buildCycleKey();

    connect(&m_menus, &MenusViewModel::menusChanged, this, &MenusTabView::reloadRows);
    connect(&m_menus, &MenusViewModel::menuCycleHotkeyChanged, this, [this] {
        refreshCycleRecorder();
        reloadRows();
    });
    connect(&m_settings, &SettingsViewModel::globalHotkeyChanged, this, [this] {
        refreshCycleRecorder();
        reloadRows();
    });
    reloadRows();
    refreshCycleRecorder();
}

MenusTabView::~MenusTabView() = default;

void MenusTabView::buildAbout()
{
    SettingsSection* section = addSection(QStringLiteral("About Menus"));
    if (section->layout())
        section->layout()->setSpacing(Theme::px(8));
    SettingsCard* card = section->card();
    card->setRowSpacing(8);
    card->addRow(makeAboutText(QStringLiteral("Menus allow you to organize different sets of shortcuts. Each menu "
                                              "starts with one empty ring that you can customize in the Rings and "
                                              "Apps tabs."),
                               card));
    card->addRow(makeAboutText(
        QStringLiteral("Use the cycle hotkey to quickly switch between menus while the radial menu is open."), card));
}

void MenusTabView::buildManagement()
{
    SettingsSection* section = addSection(QStringLiteral("Menu Management"));
    SettingsCard* card = section->card();
    // Rows get a column of their own, apart from "Add Menu", so that a widget's index in
    // m_rowColumn equals its menu's place in the list. reloadRows relies on that when it compares
    // the two.
    auto* rows = new QWidget(card);
    m_rowColumn = new QVBoxLayout(rows);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(Theme::px(Theme::rowSpacing));
    card->addRow(rows);

    m_addMenu = new TintedButton(
        QStringLiteral("plus.circle.fill"), QStringLiteral("Add Menu"),
        [](const QPalette& palette) { return Theme::accent(palette); }, card);
    auto* addRow = new QWidget(card);
    auto* addLayout = new QVBoxLayout(addRow);
    addLayout->setContentsMargins(0, Theme::px(4), 0, 0);
    addLayout->addWidget(m_addMenu);
    card->addRow(addRow);
    connect(m_addMenu, &QAbstractButton::clicked, this, [this] { m_menus.addMenu(); });
}

void MenusTabView::buildCycleKey()
{
    SettingsSection* section = addSection(QStringLiteral("Menu Cycle Hotkey"));
    // Bound to the model's cycle key; the handler then stores what the field wrote.
    m_cycleRecorder =
        new FilterHotkeyRecorderView(TextBinding{[this] { return m_menus.menuCycleHotkey(); },
                                                 [this](const QString& key) { m_menus.setMenuCycleHotkey(key); }},
                                     *m_context.scheduler);
    auto* row = new LabelledRow(QStringLiteral("Cycle Hotkey"), m_cycleRecorder,
                                QStringLiteral("Press to cycle through menus when menu is open (allows bare keys)"),
                                cycleLabelWidth);
    section->card()->addRow(row);
    connect(m_cycleRecorder, &KeyChordRecorderField::hotkeyChanged, this, &MenusTabView::handleCycleKey);
    // The context's recording callbacks may be empty, and calling an empty std::function throws,
    // hence the test before each call.
    connect(m_cycleRecorder, &KeyChordRecorderField::recordingStarted, this, [this] {
        if (m_context.onHotkeyRecordingStarted)
            m_context.onHotkeyRecordingStarted();
    });
    connect(m_cycleRecorder, &KeyChordRecorderField::recordingEnded, this, [this] {
        if (m_context.onHotkeyRecordingEnded)
            m_context.onHotkeyRecordingEnded();
    });
}

// Hands the recorder the current main hot key before refreshing it. The cycle key itself is not
// passed, since the recorder reads it through its binding to the model.
void MenusTabView::refreshCycleRecorder()
{
    m_cycleRecorder->setMainHotkey(m_settings.globalHotkey());
    m_cycleRecorder->refresh();
}

void MenusTabView::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and do not count as the first appearance. The flag is set before loading, so a
    // show event arriving during the load cannot start a second one.
    if (event->spontaneous() || m_appeared)
        return;
    m_appeared = true;
    m_menus.loadMenus();
}

QList<MenuRowView*> MenusTabView::rows() const
{
    QList<MenuRowView*> ordered;
    for (const QUuid& id : m_order)
        ordered << m_rows.value(id);
    return ordered;
}

// Searches a local copy of the list, skipping null entries. The result is a shared pointer of its
// own, so the menu stays alive for the caller even if the model replaces its list meanwhile.
std::shared_ptr<Menu> MenusTabView::menuWithId(const QUuid& id) const
{
    const MenuList menus = m_menus.menus();
    const auto found =
        std::find_if(menus.begin(), menus.end(), [&id](const auto& menu) { return menu && menu->id() == id; });
    return found == menus.end() ? nullptr : *found;
}

MenuRowView* MenusTabView::makeRow(const std::shared_ptr<Menu>& menu)
{
    const QUuid id = menu->id();
    // Each callback finds its menu again by id: a dialog answered after a reload acts on the
    // record as it is now, and on nothing once the menu is gone.
    MenuRowView::Callbacks callbacks;
    callbacks.onSelect = [this, id] { selectMenu(id); };
    callbacks.onRename = [this, id](const QString& name) {
        if (const auto current = menuWithId(id))
            m_menus.renameMenu(current, name);
    };
    callbacks.onDelete = [this, id] {
        if (const auto current = menuWithId(id))
            m_menus.deleteMenu(current);
    };
    callbacks.onHotkeyChanged = [this, id](const QString& text) {
        if (const auto current = menuWithId(id))
            m_menus.updateMenuHotkey(current, text);
    };
    callbacks.onHotkeyRecordingStarted = m_context.onHotkeyRecordingStarted;
    callbacks.onHotkeyRecordingEnded = m_context.onHotkeyRecordingEnded;
    // The row starts with an empty state, thus a null menu, and without a parent. reloadRows gives
    // it its record straight away, and inserting it into the column gives it its parent.
    return new MenuRowView({}, std::move(callbacks), *m_context.alerts, *m_context.animations, *m_context.scheduler);
}

// Runs in three passes: update or create a row per menu, remove rows without a menu, then correct
// the positions. The order matters, because positions can be compared only once the column is free
// of leftover rows.
void MenusTabView::reloadRows()
{
    const MenuList menus = m_menus.menus();
    QList<QUuid> order;
    for (const std::shared_ptr<Menu>& menu : menus) {
        // Null entries are skipped, and of several menus sharing an id the first one wins, so each
        // id has one row and one place in the order.
        if (!menu || order.contains(menu->id()))
            continue;
        order << menu->id();
        // Looking up a new id inserts a null pointer, which the reference then fills with the new
        // row. Nothing may be added to m_rows while the reference is in use, as a rehash could
        // leave it dangling.
        MenuRowView*& row = m_rows[menu->id()];
        if (!row)
            row = makeRow(menu);
        // The last value is canDelete: the menu at index 0 cannot be deleted.
        row->setState(
            {menu, menu->isActive(), m_settings.globalHotkey(), m_menus.menuCycleHotkey(), menu->index() != 0});
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (order.contains(it.key())) {
            ++it;
            continue;
        }
        // The row may be the one whose dialog led here: it goes once its handler is done.
        MenuRowView* gone = it.value();
        // Leaving the layout at once keeps the indexes below right, and hiding is needed because
        // the row remains a child widget until its deferred deletion.
        m_rowColumn->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
        it = m_rows.erase(it);
    }
    for (int position = 0; position < order.size(); ++position) {
        MenuRowView* row = m_rows.value(order.at(position));
        // Only rows out of place are moved. With the column at A, B, C and the new order C, A, B,
        // C is found at 2 instead of 0 and is moved to the front; A and B are then already at 1
        // and 2. A new row has index -1 and so is inserted too.
        if (m_rowColumn->indexOf(row) != position) {
            m_rowColumn->removeWidget(row);
            m_rowColumn->insertWidget(position, row);
        }
        row->show();
    }
    // Must be stored before the focus chain is rebuilt, which walks m_order.
    m_order = order;
    orderFocusChain();
}

void MenusTabView::orderFocusChain()
{
    // Rows are made after the rest of the page, so on their own they come last in the focus
    // chain, after the cycle key. Tab takes them first, in their order, each with its buttons,
    // then "Add Menu"; the cycle key keeps its place after them. Qt moves one widget at a time,
    // so each row is chained whole, starting right after the page. The page is no Tab stop, and
    // Qt chains only widgets that take focus: it takes focus for as long as the chaining lasts.
    const Qt::FocusPolicy ownPolicy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    const auto restorePolicy = qScopeGuard([this, ownPolicy] { setFocusPolicy(ownPolicy); });
    QWidget* previous = this;
    const auto chainBlock = [&previous](QWidget* block) {
        // The block's widgets are gathered before any is moved, since setTabOrder changes the very
        // chain this loop walks. `previous` carries over from block to block: with rows A and B
        // the result is page, A and its buttons, B and its buttons, "Add Menu".
        QList<QWidget*> widgets{block};
        for (QWidget* w = block->nextInFocusChain(); w != block; w = w->nextInFocusChain()) {
            if (block->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
                widgets << w;
        }
        for (QWidget* widget : std::as_const(widgets)) {
            QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    };
    for (const QUuid& id : std::as_const(m_order))
        chainBlock(m_rows.value(id));
    chainBlock(m_addMenu);
}

// Does nothing for a menu that is gone or already active, which spares a needless store and
// reload. The switch goes to the repository directly, past the model, so the model has to load
// again to pick it up.
void MenusTabView::selectMenu(const QUuid& id)
{
    const auto menu = menuWithId(id);
    if (!menu || menu->isActive())
        return;
    // A failed switch was logged by the repository; the list is read again either way.
    std::ignore = m_menus.menuRepository().setActiveMenu(*menu);
    m_menus.loadMenus();
}

// The key is put in the model first, because updateMenuCycleHotkey takes no argument and works
// from what the model holds.
void MenusTabView::handleCycleKey(const QString& key)
{
    m_menus.setMenuCycleHotkey(key);
    m_menus.updateMenuCycleHotkey();
}

} // namespace quorbi
