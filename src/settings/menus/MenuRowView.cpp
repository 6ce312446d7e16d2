/*
 * Draws one menu as a row: a header with mark, name, key caps and buttons, and below it an editor
 * for the menu's hotkey that unfolds. The row never edits its State; user actions go out through
 * optional callbacks, and setState() brings the new State, which refresh() spreads over the parts.
 * Expansion, hover and press belong to the row and outlast a setState(). A menu at index 0, or
 * none at all, counts as the main menu, which shows no key caps, rename button or editor.
 */
#include "settings/menus/MenuRowView.h"

#include "components/AlertPresenting.h"
#include "components/ContinuousCorners.h"
#include "components/RevealTransition.h"
#include "components/SettingsCard.h"
#include "components/Theme.h"
#include "settings/menus/FilledPanel.h"
#include "settings/menus/MenuRowColors.h"
#include "settings/menus/TintedButton.h"
#include "settings/shortcuts/HotkeyRecorderView.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr qreal rowInset = 12;
constexpr qreal headerSpacing = 8;
constexpr qreal nameHeight = 28;
constexpr qreal markPoints = 8;
constexpr qreal cornerRadius = 6;
constexpr qreal keyCapPoints = 11;
// The place of "Delete" in the button list that requestDelete() builds; the two must change
// together.
constexpr int deleteAnswer = 1;

} // namespace

MenuRowView::MenuRowView(State state, Callbacks callbacks, AlertPresenting& alerts, AnimationEngine& animations,
                         base::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_callbacks(std::move(callbacks))
    , m_alerts(alerts)
    , m_animations(animations)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("menuRow"));
    // Keyboard only: a click selects the row without leaving it focused, so the buttons still
    // follow the pointer alone.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(Theme::px(rowInset), Theme::px(rowInset), Theme::px(rowInset), Theme::px(rowInset));
    header->setSpacing(Theme::px(headerSpacing));
    buildHeader(header);
    column->addLayout(header);
    buildEditor();
    column->addWidget(m_editor);

    // The buttons also show while the keyboard is inside the row, so they can be reached by Tab.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this] { refreshButtons(); });
    // Comes last, since it writes to the name, the caps, the recorder and the transition made
    // above.
    refresh();
}

MenuRowView::~MenuRowView()
{
    // Cut here and not left to ~QObject, which runs only after ~QWidget: a focus change while the
    // widget is being torn down would otherwise call refreshButtons() on members already
    // destroyed.
    disconnect(m_focusConnection);
}

void MenuRowView::buildHeader(QHBoxLayout* header)
{
    // The empty fill paints nothing until refresh() sets the real one. The radius is half the
    // side, 8 / 2 = 4, which rounds the square off completely.
    m_activeMark = new FilledPanel({}, markPoints / 2, this);
    m_activeMark->setFixedSize(Theme::px(markPoints), Theme::px(markPoints));
    header->addWidget(m_activeMark, 0, Qt::AlignVCenter);

    m_name = new QLabel(this);
    // A menu's name is free text, so markup in it has to show as typed.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(Theme::font(this, Theme::labelPoints, QFont::Medium));
    m_name->setFixedHeight(Theme::px(nameHeight));
    header->addWidget(m_name, 0, Qt::AlignVCenter);

    m_keyCaps = new FilledPanel(
        [](const QPalette& palette) { return Theme::withOpacity(Theme::primary(palette), 0.06); }, 4, this);
    m_keyCapsLayout = new QHBoxLayout(m_keyCaps);
    m_keyCapsLayout->setContentsMargins(Theme::px(8), Theme::px(4), Theme::px(8), Theme::px(4));
    m_keyCapsLayout->setSpacing(Theme::px(2));
    header->addWidget(m_keyCaps, 0, Qt::AlignVCenter);
    header->addStretch(1);

    m_buttons = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(Theme::px(6));
    m_keyboardButton = new TintedButton(
        QStringLiteral("keyboard"), {}, [](const QPalette& p) { return MenuRowColors::blue(p); }, m_buttons);
    m_keyboardButton->setFrame(36, 28);
    m_keyboardButton->setToolTip(QStringLiteral("Direct Launch Hotkey"));
    m_keyboardButton->setAccessibleName(QStringLiteral("Direct Launch Hotkey"));
    m_renameButton = new TintedButton(
        QStringLiteral("pencil"), {}, [](const QPalette& p) { return Theme::accent(p); }, m_buttons);
    m_renameButton->setFrame(28, 28);
    m_renameButton->setToolTip(QStringLiteral("Rename Menu"));
    m_renameButton->setAccessibleName(QStringLiteral("Rename Menu"));
    m_deleteButton = new TintedButton(
        QStringLiteral("trash"), {}, [](const QPalette& p) { return MenuRowColors::red(p); }, m_buttons);
    m_deleteButton->setFrame(28, 28);
    m_deleteButton->setToolTip(QStringLiteral("Delete Menu"));
    m_deleteButton->setAccessibleName(QStringLiteral("Delete Menu"));
    buttons->addWidget(m_keyboardButton);
    buttons->addWidget(m_renameButton);
    buttons->addWidget(m_deleteButton);
    header->addWidget(m_buttons, 0, Qt::AlignVCenter);
    // Keeps the row's height when the buttons come and go.
    QSizePolicy keep = m_buttons->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_buttons->setSizePolicy(keep);

    connect(m_keyboardButton, &QAbstractButton::clicked, this, &MenuRowView::toggleExpanded);
    connect(m_renameButton, &QAbstractButton::clicked, this, &MenuRowView::requestRename);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &MenuRowView::requestDelete);
}

void MenuRowView::buildEditor()
{
    m_editor = new QWidget(this);
    auto* column = new QVBoxLayout(m_editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(8));

    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(Theme::px(rowInset), 0, Theme::px(rowInset), 0);
    dividerRow->addWidget(SettingsCard::makeDivider(m_editor));
    column->addLayout(dividerRow);

    auto* panel =
        new FilledPanel([](const QPalette& palette) { return Theme::withOpacity(Theme::primary(palette), 0.03); },
                        cornerRadius, m_editor);
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(Theme::px(rowInset), Theme::px(rowInset), Theme::px(rowInset), Theme::px(rowInset));
    line->setSpacing(Theme::px(12));
    auto* caption = new QLabel(QStringLiteral("Direct Launch Hotkey"), panel);
    caption->setFont(Theme::font(this, 12, QFont::Medium));
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    caption->setPalette(captionPalette);
    line->addWidget(caption, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // The field reads the record and ignores what it writes back: it changes only when the
    // stored key does.
    m_recorder = new HotkeyRecorderView(TextBinding{[this] { return currentHotkey(); }, {}}, m_scheduler, panel);
    m_recorder->setAccessibleName(QStringLiteral("Direct Launch Hotkey"));
    line->addWidget(m_recorder, 0, Qt::AlignVCenter);

    auto* panelRow = new QHBoxLayout;
    panelRow->setContentsMargins(Theme::px(rowInset), 0, Theme::px(rowInset), Theme::px(8));
    panelRow->addWidget(panel);
    column->addLayout(panelRow);

    // The new key is only passed on, and only if a callback is set. The row stores nothing of it:
    // the caps change when setState() brings a menu that has the key.
    connect(m_recorder, &KeyChordRecorderField::hotkeyChanged, this, [this](const QString& text) {
        if (m_callbacks.onHotkeyChanged)
            m_callbacks.onHotkeyChanged(text);
    });
    connect(m_recorder, &KeyChordRecorderField::recordingStarted, this, [this] {
        if (m_callbacks.onHotkeyRecordingStarted)
            m_callbacks.onHotkeyRecordingStarted();
    });
    connect(m_recorder, &KeyChordRecorderField::recordingEnded, this, [this] {
        if (m_callbacks.onHotkeyRecordingEnded)
            m_callbacks.onHotkeyRecordingEnded();
    });

    m_editorTransition = new RevealTransition(m_animations, {m_editor}, this);
    // The editor starts closed. Its visibility goes through the transition, here as in refresh()
    // and toggleExpanded(), and is not set on the widget directly.
    m_editorTransition->setShown(false);
}

// Replaces the whole State and merges nothing: a field the caller leaves unset loses its earlier
// value.
void MenuRowView::setState(State state)
{
    m_state = std::move(state);
    refresh();
}

// Cuts at grapheme boundaries, so a letter with a combining accent, or a symbol of several code
// units, stays one cap. "⌘⇧K" has boundaries at 1, 2 and 3 and gives three strings; an empty
// hotkey gives an empty list.
QStringList MenuRowView::hotkeyCharacters(const QString& hotkey)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, hotkey);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            characters << hotkey.mid(start, end - start);
        start = end;
    }
    return characters;
}

QStringList MenuRowView::existingHotkeys() const
{
    // The main hotkey goes into the list as it stands, while an empty cycle key is left out.
    QStringList keys{m_state.mainHotkey};
    if (!m_state.menuCycleHotkey.isEmpty())
        keys << m_state.menuCycleHotkey;
    return keys;
}

// A missing menu counts as main too. Code that has passed this test with false may therefore
// dereference m_state.menu, as requestRename() does; changing the rule for a missing menu would
// break that.
bool MenuRowView::isMainMenu() const
{
    return !m_state.menu || m_state.menu->index() == 0;
}

QString MenuRowView::currentHotkey() const
{
    return m_state.menu ? m_state.menu->hotkey().value_or(QString()) : QString();
}

QStringList MenuRowView::shownKeyCaps() const
{
    QStringList texts;
    // isHidden() tells whether the caps themselves were hidden, so the answer holds even while the
    // window is off screen, when isVisible() would be false.
    if (m_keyCaps->isHidden())
        return texts;
    for (const QLabel* label : m_keyCapLabels)
        texts << label->text();
    return texts;
}

void MenuRowView::refresh()
{
    const QString name = m_state.menu ? m_state.menu->name() : QString();
    m_name->setText(name);
    setAccessibleName(name);
    setAccessibleDescription(m_state.isActive ? QStringLiteral("Active menu") : QString());
    // The flag is captured by value, so a fill keeps the State it was made for, and each refresh()
    // has to set a new one. The transparent colour has alpha 0, which FilledPanel does not paint.
    m_activeMark->setFill([active = m_state.isActive](const QPalette& palette) {
        return active ? MenuRowColors::green(palette) : QColor(Qt::transparent);
    });
    refreshKeyCaps();
    refreshRecorder();
    // The expansion is masked here and not cleared: a row that becomes the main menu closes its
    // editor, and opens it again once its index is no longer 0.
    m_editorTransition->setShown(m_isExpanded && !isMainMenu());
    refreshButtons();
    update();
}

void MenuRowView::refreshKeyCaps()
{
    const QString hotkey = currentHotkey();
    const bool shown = !isMainMenu() && !hotkey.isEmpty();
    const QStringList characters = shown ? hotkeyCharacters(hotkey) : QStringList();
    QStringList current;
    for (const QLabel* label : std::as_const(m_keyCapLabels))
        current << label->text();
    // The labels are remade only when the split hotkey differs, so a State that changes just the
    // name leaves them alone. From "⌥1" to "⌥2" the lists differ, and both labels are replaced.
    if (current != characters) {
        // Deleting a label also takes it out of the layout. The list is cleared straight after, so
        // that no pointer to a deleted label stays in it.
        qDeleteAll(m_keyCapLabels);
        m_keyCapLabels.clear();
        QFont capFont = Theme::font(this, keyCapPoints);
        capFont.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
        capFont.setStyleHint(QFont::TypeWriter);
        for (const QString& character : characters) {
            auto* label = new QLabel(character, m_keyCaps);
            label->setTextFormat(Qt::PlainText);
            label->setFont(capFont);
            QPalette capPalette = label->palette();
            capPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
            label->setPalette(capPalette);
            m_keyCapsLayout->addWidget(label, 0, Qt::AlignVCenter);
            m_keyCapLabels.append(label);
        }
    }
    m_keyCaps->setVisible(shown);
    // Accessibility tools get the hotkey as one string, besides the single caps.
    m_keyCaps->setAccessibleName(shown ? hotkey : QString());
}

void MenuRowView::refreshRecorder()
{
    m_recorder->setExistingHotkeys(existingHotkeys());
    m_recorder->refresh();
}

bool MenuRowView::focusInside() const
{
    // The row and its buttons take focus from the keyboard only; the recorder of the editor
    // also takes it from a click and does not count.
    const QWidget* focused = QApplication::focusWidget();
    return focused
        && (focused == this || focused == m_keyboardButton || focused == m_renameButton || focused == m_deleteButton);
}

// Visibility has two levels: each button follows what the menu allows, and the group follows hover
// or keyboard focus. A row at index 2 that cannot be deleted offers keyboard and rename under the
// pointer, and nothing once pointer and focus are gone. This also runs on each focus change in the
// application, so it must stay cheap and give the same result when repeated.
void MenuRowView::refreshButtons()
{
    const bool main = isMainMenu();
    m_keyboardButton->setVisible(!main);
    m_keyboardButton->setLit(m_isExpanded);
    m_renameButton->setVisible(!main);
    m_deleteButton->setVisible(m_state.canDelete);
    m_buttons->setVisible(m_isHovering || focusInside());
}

void MenuRowView::setHovering(bool hovering)
{
    // An unchanged value returns early and spares a repaint. A changed one needs update() as well,
    // because the outline of an inactive row depends on hover.
    if (m_isHovering == hovering)
        return;
    m_isHovering = hovering;
    refreshButtons();
    update();
}

void MenuRowView::select()
{
    // An active row reports nothing, so repeated clicks on it do not call out again. The row does
    // not mark itself active either; that comes back through setState().
    if (!m_state.isActive && m_callbacks.onSelect)
        m_callbacks.onSelect();
}

void MenuRowView::toggleExpanded()
{
    m_isExpanded = !m_isExpanded;
    m_editorTransition->setShown(m_isExpanded && !isMainMenu());
    // The keyboard button is lit while the row is expanded, and refreshButtons() is what sets
    // that.
    refreshButtons();
}

void MenuRowView::requestRename()
{
    if (isMainMenu())
        return;
    m_editedName = m_state.menu->name();
    m_showRenameDialog = true;
    TextPrompt prompt;
    prompt.messageText = QStringLiteral("Rename Menu");
    prompt.informativeText = QStringLiteral("Enter a new name for this menu");
    prompt.placeholder = QStringLiteral("Menu name");
    prompt.text = m_editedName;
    prompt.buttons = {QStringLiteral("Rename"), QStringLiteral("Cancel")};
    // The answer can arrive after the row is gone, so the lambda holds a QPointer that turns null,
    // and not `this`.
    const QPointer<MenuRowView> self(this);
    m_alerts.promptText(prompt, window(), [self](const std::optional<QString>& answer) {
        if (!self)
            return;
        // Falls on any answer, cancelled or not, so it has to come before the return for a missing
        // text.
        self->m_showRenameDialog = false;
        if (!answer)
            return;
        self->m_editedName = *answer;
        // The name goes on as typed; only an empty one is ignored.
        if (!self->m_editedName.isEmpty() && self->m_callbacks.onRename)
            self->m_callbacks.onRename(self->m_editedName);
    });
}

void MenuRowView::requestDelete()
{
    // The name is read just below, and canDelete alone does not prove that there is a menu.
    if (!m_state.canDelete || !m_state.menu)
        return;
    m_showDeleteConfirmation = true;
    const QString name = m_state.menu->name();
    Alert alert;
    alert.messageText = QStringLiteral("Delete ") + name + QLatin1Char('?');
    alert.informativeText = QStringLiteral("This will permanently delete ") + name
        + QStringLiteral(" and all its rings and shortcuts. This action cannot be undone.");
    alert.style = Alert::Style::warning;
    alert.buttons = {QStringLiteral("Cancel"), QStringLiteral("Delete")};
    // Both settings are indexes into the button list: 0 is "Cancel", 1 is "Delete".
    alert.cancelButton = 0;
    alert.destructiveButton = deleteAnswer;
    const QPointer<MenuRowView> self(this);
    m_alerts.open(alert, window(), [self](int answer) {
        if (!self)
            return;
        // Cleared before the callback, because deleting the menu may well end this row; nothing
        // after onDelete() touches it.
        self->m_showDeleteConfirmation = false;
        // Only answer 1 deletes; any other number leaves the menu as it is.
        if (answer == deleteAnswer && self->m_callbacks.onDelete)
            self->m_callbacks.onDelete();
    });
}

void MenuRowView::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void MenuRowView::leaveEvent(QEvent* event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void MenuRowView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Remembers that the press began on this row; accepting the event keeps it from going on to
    // the parent.
    m_pressed = true;
    event->accept();
}

void MenuRowView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs press and release both inside the row: pressing here, dragging off and letting
    // go selects nothing.
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on the release of any button, so letting go of the right button while the left is
    // held also calls off the click.
    m_pressed = false;
    if (!clicked) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    select();
}

void MenuRowView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With a modifier held, as in Shift+Return, the key is not taken here and goes to the base
        // class below.
        if (event->modifiers() == Qt::NoModifier) {
            select();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void MenuRowView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The outline that paintEvent() draws depends on hasFocus(), in colour and in width.
    update();
}

void MenuRowView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void MenuRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(frame, Theme::px(cornerRadius));
    const QColor accent = Theme::accent(palette());
    if (m_state.isActive)
        painter.fillPath(shape, Theme::withOpacity(accent, 0.1));
    QColor outline;
    // Focus wins over active, and active over hover. An active row under the pointer keeps the
    // accent at 0.3; an inactive one goes from 0.15 to 0.3 of the secondary colour.
    if (hasFocus())
        outline = accent;
    else if (m_state.isActive)
        outline = Theme::withOpacity(accent, 0.3);
    else
        outline = Theme::withOpacity(Theme::secondary(palette()), m_isHovering ? 0.3 : 0.15);
    painter.setPen(QPen(outline, hasFocus() ? 2.0 : 1.0));
    painter.drawPath(shape);
}

} // namespace quorbi
