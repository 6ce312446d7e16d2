/*
 * Shows the launch keys of the active menu as a keyboard of key caps and a list with remove
 * buttons, and edits how the key badges look. Assignments flow from the shortcut repository
 * through loadKeyAssignments() into a set of used keys for the caps and a sorted list for the
 * rows. Badge controls write to the settings model, whose signals both refresh the controls and
 * let badgeValueAssigned() save a real change. Notification observers and the remembered badge
 * values exist only between a show and a hide, so changes made while the page is away are not
 * counted as its own. Keys are compared in upper case throughout.
 */
#include "settings/pages/HotkeysTabView.h"

#include "components/CustomColorPicker.h"
#include "components/HoverPicker.h"
#include "components/SettingsCard.h"
#include "components/SliderRow.h"
#include "components/SwitchToggle.h"
#include "components/Theme.h"
#include "model/Menu.h"
#include "model/MenuRepositoryProtocol.h"
#include "model/ProgramNotifications.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "settings/pages/KeyAssignmentRow.h"
#include "settings/pages/KeyCapView.h"
#include "settings/pages/RoundedPanel.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsViewModel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace quorbi {

namespace {

constexpr qreal panelRadius = 6;
constexpr qreal badgeLabelWidth = 90;
constexpr qreal dimmedOpacity = 0.4;

// The order here is the order of the picker's entries. The raw value of each position goes along
// as item data, and the title is only what is shown.
constexpr std::array<std::pair<LaunchKeyBadgePosition, const char*>, 6> positionTitles{{
    {LaunchKeyBadgePosition::bottomLeading, "Bottom Left"},
    {LaunchKeyBadgePosition::bottomCenter, "Bottom Center"},
    {LaunchKeyBadgePosition::bottomTrailing, "Bottom Right"},
    {LaunchKeyBadgePosition::topLeading, "Top Left"},
    {LaunchKeyBadgePosition::topCenter, "Top Center"},
    {LaunchKeyBadgePosition::topTrailing, "Top Right"},
}};

void useSecondaryColor(QLabel* label)
{
    QPalette colors = label->palette();
    // The secondary colour is worked out from the label's own palette before its text colour is
    // replaced.
    colors.setColor(QPalette::WindowText, Theme::secondary(colors));
    label->setPalette(colors);
}

// The page only supplies the font; it does not become the parent. The label gets its parent when
// badgeRow() puts it into a layout.
QLabel* badgeRowLabel(const QString& text, QWidget* page)
{
    auto* label = new QLabel(text);
    label->setFont(Theme::font(page, 12, QFont::Medium));
    useSecondaryColor(label);
    label->setFixedWidth(Theme::px(badgeLabelWidth));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The layout belongs to the row, so adding the label and the control makes the row their parent.
// The caller still has to place the row, and may keep the pointer to dim it later.
QWidget* badgeRow(const QString& title, QWidget* control, QWidget* page, bool trailingSpace)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(badgeRowLabel(title, page), 0, Qt::AlignVCenter);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    if (trailingSpace)
        layout->addStretch(1);
    // A name the control already has is kept. In the Badge Size row the control is a plain
    // wrapper, so the slider inside it is named separately.
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(title);
    return row;
}

// Rows that cannot change while badges are hidden are drawn faded.
void setDimmed(QWidget* row, bool dimmed)
{
    // Disabling the row disables the controls inside it as well, so they take no input while
    // faded.
    row->setEnabled(!dimmed);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    // The effect is made on the first call and reused afterwards. The row owns it, and setting
    // another one would delete it.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(row);
        row->setGraphicsEffect(effect);
    }
    effect->setOpacity(dimmed ? dimmedOpacity : 1.0);
    // A row in normal state keeps its effect but switched off, so it is painted directly. Dimmed
    // means opacity 0.4 with the effect on; normal means 1.0 with it off.
    effect->setEnabled(dimmed);
}

} // namespace

// The settings model is required, while the menus model and the unsaved-changes callback are
// tested before use. No assignments are read here: that happens in showEvent(), so until then the
// caps can only show reserved keys.
HotkeysTabView::HotkeysTabView(const SettingsPageContext& context, QWidget* parent)
    : SettingsPage(parent)
    , m_context(context)
    , m_settings(*context.settings)
{
    setObjectName(QStringLiteral("hotkeysTab"));
    column()->setSpacing(Theme::px(12));
    column()->setContentsMargins(Theme::px(12), Theme::px(8), Theme::px(12), Theme::px(12));
    buildHeaderPanel();
    buildBadgePanel();
    buildKeyboard();
    buildAssignedKeys();

    // The caps are refreshed along with the badge controls because the running-apps filter key,
    // one of the reserved keys, is itself a setting.
    connect(&m_settings, &SettingsViewModel::changed, this, [this] {
        refreshBadgeControls();
        refreshCaps();
    });
    // These signals lead to the decision whether to save, apart from the refresh above. The four
    // must match the values collected in badgeValues().
    for (auto signal :
         {&SettingsViewModel::launchKeyBadgeScaleChanged, &SettingsViewModel::launchKeyBadgePositionChanged,
          &SettingsViewModel::launchKeyBadgeColorChanged, &SettingsViewModel::launchKeyBadgeHiddenChanged})
        connect(&m_settings, signal, this, &HotkeysTabView::badgeValueAssigned);
    if (m_context.menus)
        connect(m_context.menus, &MenusViewModel::menuCycleHotkeyChanged, this, &HotkeysTabView::refreshCaps);
    refreshBadgeControls();
    refreshCaps();
}

HotkeysTabView::~HotkeysTabView()
{
    // The observers call into this page, and a page destroyed while on screen may not have passed
    // through hideEvent(). After a normal hide the list is empty and this does nothing.
    stopObserving();
}

const QList<QStringList>& HotkeysTabView::keyboardRows()
{
    // Letters are upper case to match the upper-cased hotkeys they are compared with. Each text is
    // also the key of its cap in m_caps, so it should occur once. The rows hold 13, 13, 11 and 10
    // keys.
    static const QList<QStringList> rows{
        {"`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "="},
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'"},
        {"Z", "X", "C", "V", "B", "N", "M", ",", ".", "/"},
    };
    return rows;
}

// The sort is stable, so assignments with equal keys keep the order in which the repository
// returned them.
void HotkeysTabView::sortAssignments(std::vector<Assignment>& assignments)
{
    // By code point, not by UTF-16 unit: a character beyond the basic plane sorts after U+FFFF.
    std::stable_sort(assignments.begin(), assignments.end(), [](const Assignment& left, const Assignment& right) {
        return left.first.toUcs4() < right.first.toUcs4();
    });
}

QString HotkeysTabView::badgeSizeText(double scale)
{
    // The doubled percent sign prints a single one: a scale of 0.75 becomes 75 and then "75%".
    return SliderRow::formatValue(QStringLiteral("%.0f%%"), scale * 100);
}

QSet<QString> HotkeysTabView::reservedKeys() const
{
    // An empty filter hotkey goes in as an empty string, which matches no key cap. Two equal
    // hotkeys end up as one entry.
    QSet<QString> keys{m_settings.runningAppsFilterHotkey().toUpper()};
    if (m_context.menus && !m_context.menus->menuCycleHotkey().isEmpty())
        keys.insert(m_context.menus->menuCycleHotkey().toUpper());
    return keys;
}

// Both collections are built in local variables and moved into the members once complete. The flag
// tells a change of assignments from a mere change of what is displayed, as when the page appears
// or another menu becomes active.
void HotkeysTabView::loadKeyAssignments(bool markUnsavedChanges)
{
    // Stays empty when there is no menus model or no active menu, and is passed to the repository
    // like that.
    std::optional<QUuid> activeMenuId;
    if (m_context.menus) {
        if (const std::shared_ptr<Menu> active = m_context.menus->menuRepository().fetchActiveMenu())
            activeMenuId = active->id();
    }

    QSet<QString> assigned;
    std::vector<Assignment> assignments;
    const auto keyed = m_settings.shortcutRepository().fetchKeyedShortcuts(activeMenuId);
    for (const std::shared_ptr<Shortcut>& shortcut : keyed) {
        const std::optional<QString> hotkey = shortcut->hotkey();
        if (!hotkey)
            continue;
        // A hotkey "q" is stored as "Q" in both collections. An empty hotkey enters the set, where
        // it matches no cap, but gets no row in the list.
        assigned.insert(hotkey->toUpper());
        if (!hotkey->isEmpty())
            assignments.emplace_back(hotkey->toUpper(), shortcut);
    }
    sortAssignments(assignments);

    // The members have to be replaced before the two calls below, which read them to flag the caps
    // and build the rows.
    m_assignedKeys = std::move(assigned);
    m_keyAssignments = std::move(assignments);
    refreshCaps();
    rebuildAssignmentRows();
    if (markUnsavedChanges)
        markUnsaved();
}

// Clears the key in the shortcut itself, stores it, tells the other listeners and then reads the
// list again. The order matters: whoever reacts to the notification by reading the repository
// should find the save already attempted.
void HotkeysTabView::removeAssignment(const std::shared_ptr<Shortcut>& shortcut)
{
    if (!shortcut)
        return;
    shortcut->setHotkey(std::nullopt);
    // A failed save was logged by the repository; the list read again shows what is stored.
    std::ignore = m_settings.shortcutRepository().save(shortcut);
    notify::NotificationCenter::shared().post(ProgramNotifications::shortcutsChanged);
    // The page observes the notification only while it is shown; this call reloads and marks the
    // change without relying on that.
    loadKeyAssignments(true);
}

void HotkeysTabView::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    if (event->spontaneous())
        return;
    // Dropping old registrations first keeps a second show without a hide in between from
    // observing twice.
    stopObserving();
    auto& center = notify::NotificationCenter::shared();
    // A changed shortcut counts as an unsaved change; a switch of the active menu, observed below,
    // only changes which assignments are listed.
    m_observers.push_back(
        center.observe(ProgramNotifications::shortcutsChanged, this, [this] { loadKeyAssignments(true); }));
    m_observers.push_back(
        center.observe(ProgramNotifications::activeMenuChanged, this, [this] { loadKeyAssignments(false); }));
    // The values found on coming on screen are no change.
    m_seenBadgeValues = badgeValues();
    // Catches up with what happened while nothing was observed, without marking it as unsaved.
    loadKeyAssignments(false);
}

void HotkeysTabView::hideEvent(QHideEvent* event)
{
    SettingsPage::hideEvent(event);
    if (event->spontaneous())
        return;
    stopObserving();
    // With no remembered values badgeValueAssigned() returns at once, so badge changes made
    // elsewhere while the page is hidden are not saved from here.
    m_seenBadgeValues.reset();
}

void HotkeysTabView::stopObserving()
{
    auto& center = notify::NotificationCenter::shared();
    for (const auto id : m_observers)
        center.removeObserver(id);
    // Clearing the ids lets this be called repeatedly from show, hide and the destructor without
    // removing an observer twice.
    m_observers.clear();
}

// A snapshot compared as a whole. A further badge setting has to be added here and to the signals
// connected in the constructor, or its change goes unnoticed.
HotkeysTabView::BadgeValues HotkeysTabView::badgeValues() const
{
    return {m_settings.launchKeyBadgeScale(), m_settings.launchKeyBadgePosition(), m_settings.launchKeyBadgeColor(),
            m_settings.launchKeyBadgeHidden()};
}

void HotkeysTabView::badgeValueAssigned()
{
    // The model announces every assignment, an equal value included; only a new value counts,
    // and only while the page is on screen.
    if (!m_seenBadgeValues)
        return;
    // With a remembered scale of 1.0, an assignment of 1.05 differs and is saved; a second
    // announcement of 1.05 is equal and ends here.
    const BadgeValues current = badgeValues();
    if (current == *m_seenBadgeValues)
        return;
    // Remembered before saving, so a signal set off by the save compares equal and does not start
    // another one.
    m_seenBadgeValues = current;
    badgeSettingChanged();
}

void HotkeysTabView::badgeSettingChanged()
{
    // The automatic save does not watch the badge settings: this save is what stores them. A
    // failed one was logged by the repository.
    std::ignore = m_settings.saveSettings();
    // Marked whatever the result of the save.
    markUnsaved();
}

void HotkeysTabView::markUnsaved()
{
    // The callback is optional. This page only ever raises the flag; lowering it is left to the
    // code behind the callback.
    if (m_context.setHasUnsavedHotkeyChanges)
        m_context.setHasUnsavedHotkeyChanges(true);
}

void HotkeysTabView::buildHeaderPanel()
{
    auto* panel = new RoundedPanel(panelRadius);
    panel->setObjectName(QStringLiteral("headerPanel"));
    auto* layout = new QVBoxLayout(panel);
    const int inset = Theme::px(14);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(Theme::px(8));
    auto* title = new QLabel(QStringLiteral("Assign Launch Keys"));
    title->setFont(Theme::font(this, 13, QFont::Medium));
    layout->addWidget(title);
    auto* help = new QLabel(QStringLiteral(
        "Drag a key onto an item in the radial menu preview to launch that item by pressing the key while the menu "
        "is open. Launch keys are specific to the active menu, so the same key can be assigned to different items "
        "in other menus. Reserved keys (the running-apps filter and menu-cycle keys) can't be assigned."));
    help->setFont(Theme::font(this, 11));
    // Without wrapping, the paragraph would ask for the width of one long line.
    help->setWordWrap(true);
    useSecondaryColor(help);
    layout->addWidget(help);
    addWidget(panel);
}

void HotkeysTabView::buildBadgePanel()
{
    auto* panel = new RoundedPanel(panelRadius);
    panel->setObjectName(QStringLiteral("badgePanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(Theme::px(16), Theme::px(10), Theme::px(16), Theme::px(10));
    layout->setSpacing(Theme::px(10));

    auto* sizeControl = new QWidget;
    auto* sizeLayout = new QHBoxLayout(sizeControl);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    // The scale runs from 0.5 to 2.0 in steps of 0.05, which the label beside it shows as 50% to
    // 200%, five points a step.
    m_badgeSize = new SliderRow(0.5, 2.0, 0.05, QStringLiteral("%.0f%%"));
    m_badgeSize->setObjectName(QStringLiteral("badgeSize"));
    // The percentage is the value times 100, which the row's own label cannot show.
    m_badgeSize->valueLabel()->hide();
    m_badgeSize->slider()->setAccessibleName(QStringLiteral("Badge Size"));
    sizeLayout->addWidget(m_badgeSize);
    m_badgeSizeLabel = new QLabel;
    m_badgeSizeLabel->setObjectName(QStringLiteral("badgeSizeValue"));
    m_badgeSizeLabel->setFont(Theme::font(this, 11, QFont::Normal, true));
    // The fixed width keeps the slider from shifting when the text grows from "50%" to "200%".
    m_badgeSizeLabel->setFixedWidth(Theme::px(36));
    m_badgeSizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    useSecondaryColor(m_badgeSizeLabel);
    sizeLayout->addWidget(m_badgeSizeLabel);
    layout->addWidget(badgeRow(QStringLiteral("Badge Size"), sizeControl, this, true));
    // Only the model is written here. The percentage follows when refreshBadgeControls() reads the
    // scale back.
    connect(m_badgeSize, &SliderRow::valueChanged, this,
            [this](double value) { m_settings.setLaunchKeyBadgeScale(value); });

    m_position = new HoverPicker;
    m_position->setObjectName(QStringLiteral("badgePosition"));
    for (const auto& [position, title] : positionTitles)
        m_position->addItem(QString::fromLatin1(title), rawValue(position));
    // This row and the colour row are kept as members because refreshBadgeControls() fades them
    // while badges are hidden.
    m_positionRow = badgeRow(QStringLiteral("Position"), m_position, this, true);
    layout->addWidget(m_positionRow);
    connect(m_position, &HoverPicker::currentDataChanged, this, [this](const QVariant& choice) {
        // The item data is converted back to a position; a value that converts to nothing changes
        // no setting.
        if (const auto position = fromRawValue<LaunchKeyBadgePosition>(choice.toString()))
            m_settings.setLaunchKeyBadgePosition(*position);
    });

    m_badgeColor = new CustomColorPicker(true);
    m_badgeColor->setObjectName(QStringLiteral("badgeColor"));
    m_badgeColorRow = badgeRow(QStringLiteral("Badge Color"), m_badgeColor, this, true);
    layout->addWidget(m_badgeColorRow);
    connect(m_badgeColor, &CustomColorPicker::colorPicked, this,
            [this](const QColor& color) { m_settings.setLaunchKeyBadgeColor(color); });

    layout->addWidget(SettingsCard::makeDivider());

    m_hideBadges = new SwitchToggle;
    m_hideBadges->setObjectName(QStringLiteral("hideBadges"));
    // This row is never dimmed, otherwise hidden badges could not be switched on again.
    layout->addWidget(badgeRow(QStringLiteral("Hide Badges"), m_hideBadges, this, true));
    connect(m_hideBadges, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setLaunchKeyBadgeHidden(on); });

    addWidget(panel);
}

void HotkeysTabView::buildKeyboard()
{
    auto* keyboard = new QWidget;
    keyboard->setObjectName(QStringLiteral("keyboard"));
    auto* layout = new QVBoxLayout(keyboard);
    // The side insets give way first: each row is centred between stretches, so the widest row
    // still fits the narrowest pane.
    const int inset = Theme::px(20);
    layout->setContentsMargins(0, inset, 0, inset);
    layout->setSpacing(Theme::px(8));
    for (const QStringList& keys : keyboardRows()) {
        // The row layout has no parent until addLayout() below, which also makes the keyboard
        // widget the parent of the caps.
        auto* row = new QHBoxLayout;
        row->setSpacing(Theme::px(8));
        row->addStretch(1);
        for (const QString& key : keys) {
            // Both flags start as false; refreshCaps() sets them from the reserved and assigned
            // keys at the end of the constructor and after each load.
            auto* cap = new KeyCapView(key, false, false, KeyCapView::defaultSize);
            m_caps.insert(key, cap);
            row->addWidget(cap, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        layout->addLayout(row);
    }
    addWidget(keyboard);
}

void HotkeysTabView::buildAssignedKeys()
{
    m_assignedSection = new QWidget;
    m_assignedSection->setObjectName(QStringLiteral("assignedKeys"));
    auto* layout = new QVBoxLayout(m_assignedSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::px(6));
    auto* caption = new QLabel(QStringLiteral("Assigned Keys"));
    caption->setFont(Theme::font(this, 11, QFont::Medium));
    caption->setContentsMargins(Theme::px(4), 0, Theme::px(4), 0);
    useSecondaryColor(caption);
    layout->addWidget(caption);
    auto* panel = new RoundedPanel(panelRadius);
    // The column starts empty and holds nothing but rows and dividers. rebuildAssignmentRows()
    // relies on that when it compares item positions with the wanted order.
    m_rowsColumn = new QVBoxLayout(panel);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    layout->addWidget(panel);
    // Stays hidden until a load finds at least one assignment, so no caption stands above an empty
    // panel.
    m_assignedSection->hide();
    addWidget(m_assignedSection);
}

void HotkeysTabView::refreshBadgeControls()
{
    const double scale = m_settings.launchKeyBadgeScale();
    m_badgeSize->setValue(scale);
    m_badgeSizeLabel->setText(badgeSizeText(scale));
    m_position->setCurrentData(rawValue(m_settings.launchKeyBadgePosition()));
    m_badgeColor->setColor(m_settings.launchKeyBadgeColor());
    {
        // The block limits the silence to this one call: without it, showing the model's value
        // could write it back through toggled.
        const QSignalBlocker blocker(m_hideBadges);
        m_hideBadges->setChecked(m_settings.launchKeyBadgeHidden());
    }
    const bool hidden = m_settings.launchKeyBadgeHidden();
    // Position and colour have no effect to show while badges are hidden, whereas the size row
    // stays usable.
    setDimmed(m_positionRow, hidden);
    setDimmed(m_badgeColorRow, hidden);
}

void HotkeysTabView::refreshCaps()
{
    // Collected once for the whole loop. With a filter hotkey of "f" the set holds "F", and the
    // cap for F is flagged as reserved. The two flags are independent, so a cap can receive both.
    const QSet<QString> reserved = reservedKeys();
    for (auto it = m_caps.cbegin(); it != m_caps.cend(); ++it) {
        const QString upper = it.key().toUpper();
        it.value()->setFlags(reserved.contains(upper), m_assignedKeys.contains(upper));
    }
}

// Works in three steps: match assignments with existing rows, adjust the number of dividers, then
// lay out the column again if needed. Repeating it with the same assignments leaves the layout
// untouched when the rows still show them.
void HotkeysTabView::rebuildAssignmentRows()
{
    // A row that still shows its assignment is kept: making one paints its key cap and icon,
    // and most reloads (the page coming on screen, another item changing) leave them as they were.
    QList<KeyAssignmentRow*> unused = m_rows;
    QList<KeyAssignmentRow*> rows;
    for (const auto& [key, shortcut] : m_keyAssignments) {
        const auto kept = std::find_if(unused.begin(), unused.end(), [&key, &shortcut](const KeyAssignmentRow* row) {
            return row->showsCurrently(key, shortcut);
        });
        if (kept != unused.end()) {
            rows.append(*kept);
            // A matched row leaves the pool, so two equal assignments cannot claim the same one.
            // What remains in the pool at the end is dropped.
            unused.erase(kept);
            continue;
        }
        // The callback holds its own shared pointer, which keeps the shortcut alive after a later
        // load has replaced m_keyAssignments.
        std::shared_ptr<Shortcut> target = shortcut;
        rows.append(
            new KeyAssignmentRow(key, shortcut, m_context.iconCache, [this, target] { removeAssignment(target); }));
    }

    // The old rows go later: this may run inside the click of one of their remove buttons.
    const auto dropLater = [this](QWidget* old) {
        old->hide();
        // Taken out of the column at once, although deletion waits for the event loop, so the
        // count compared further down covers only widgets that stay.
        m_rowsColumn->removeWidget(old);
        old->deleteLater();
    };
    for (QWidget* old : std::as_const(unused))
        dropLater(old);
    // Three rows need two dividers. For no rows the signed size gives -1, which is raised to 0.
    const qsizetype dividerCount = std::max<qsizetype>(rows.size() - 1, 0);
    while (m_rowDividers.size() > dividerCount)
        dropLater(m_rowDividers.takeLast());
    while (m_rowDividers.size() < dividerCount) {
        auto* inset = new QWidget;
        auto* insetLayout = new QHBoxLayout(inset);
        insetLayout->setContentsMargins(Theme::px(8), 0, Theme::px(8), 0);
        insetLayout->addWidget(SettingsCard::makeDivider());
        // A new divider is not in the column yet; the counts then differ and the layout step below
        // places it.
        m_rowDividers.append(inset);
    }

    // The column holds the rows in order with a divider between each two; it is laid out again
    // only when that order changed.
    QList<QWidget*> order;
    // Three rows A, B and C give A, divider 0, B, divider 1, C: five entries.
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (index > 0)
            order.append(m_rowDividers[index - 1]);
        order.append(rows[index]);
    }
    // Equal counts come first, which also keeps itemAt() within range. The loop then finds rows
    // that changed places while their number stayed the same.
    bool inOrder = m_rowsColumn->count() == order.size();
    for (qsizetype index = 0; inOrder && index < order.size(); ++index)
        inOrder = m_rowsColumn->itemAt(static_cast<int>(index))->widget() == order[index];
    if (!inOrder) {
        // Removing a widget that is not in the column does nothing, so new and kept ones are
        // treated alike. The column is empty afterwards, and adding them again in turn gives the
        // wanted order.
        for (QWidget* widget : std::as_const(order))
            m_rowsColumn->removeWidget(widget);
        for (QWidget* widget : std::as_const(order))
            m_rowsColumn->addWidget(widget);
    }
    // Replaced only now, because the pool of reusable rows was taken from the previous list.
    m_rows = rows;
    m_assignedSection->setVisible(!m_keyAssignments.empty());
}

} // namespace quorbi
