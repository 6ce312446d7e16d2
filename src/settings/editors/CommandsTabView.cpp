/*
 * Builds the command page and keeps its form in step with a CommandEditorModel. User input goes
 * from the widgets to the editor model, whose changed signal runs refresh(), and refresh() writes
 * the model's whole state back into the widgets. Because of that loop, refresh() must not let its
 * own writes come back as user input; it relies on signals that report user action only, on
 * blocked signals and on comparing before writing. The grid loads a clicked command into the same
 * editor model, while the icon scale passes straight between the size bar and the catalogue.
 */
#include "settings/editors/CommandsTabView.h"

#include "settings/catalogue/CatalogueHeaderCard.h"

#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/SettingsCard.h"
#include "components/Theme.h"
#include "services/IconCache.h"
#include "settings/SettingsPageContext.h"
#include "settings/catalogue/IconSizeBar.h"
#include "settings/editors/CommandEditorModel.h"
#include "settings/editors/CommandGridView.h"
#include "settings/editors/EditorSaveButton.h"
#include "settings/editors/IconOptionCard.h"
#include "viewmodels/ConfigViewModel.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorbi {

CommandsTabView::CommandsTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    QVBoxLayout* content =
        EditorPageParts::scrollingBody(this, QStringLiteral("commandsTab"), context.catalogue != nullptr);
    // Without a catalogue the page holds just the placeholder, and m_editor, m_grid and the form
    // widgets stay null. showEvent() therefore tests m_editor before using it.
    if (!content)
        return;
    ConfigViewModel& catalogue = *context.catalogue;
    // Must exist before buildForm(), which connects several signals directly to it. A context that
    // has a catalogue must also bring fileDialogs, since it is dereferenced here.
    m_editor = new CommandEditorModel(catalogue, *context.fileDialogs, context.settingsWindow, this);

    content->addLayout(EditorPageParts::insetRow(new CatalogueHeaderCard(
        QStringLiteral("Configure Terminal Commands"),
        QStringLiteral("Create a command, choose which app it runs in, then drag it onto the radial menu preview to "
                       "add it as a shortcut."),
        this)));

    buildForm();
    content->addLayout(EditorPageParts::insetRow(m_form));

    m_newButton =
        EditorPageParts::addSavedRow(content, QStringLiteral("Saved Commands"), QStringLiteral("New Command"), this);

    m_grid = new CommandGridView(catalogue, context.iconCache, this);
    // Capturing this is sound as the grid is a child of this page and is destroyed with it.
    m_grid->onSelectCommand = [this](const std::shared_ptr<SavedTerminalCommand>& command) {
        m_editor->loadCommandForEdit(command);
    };
    m_grid->setMinimumHeight(Theme::px(240));
    content->addWidget(m_grid, 1);

    m_iconSizeBar = new IconSizeBar(this);
    m_iconSizeBar->setScale(catalogue.terminalCommandIconScale());
    // layout() is the page's outer column, not the scrolled content, so the bar is placed below
    // the scroll area and does not scroll away.
    layout()->addWidget(m_iconSizeBar);

    connect(m_newButton, &QPushButton::clicked, m_editor, &CommandEditorModel::startNewCommand);
    connect(m_iconSizeBar, &IconSizeBar::scaleChanged, &catalogue,
            [&catalogue](double scale) { catalogue.updateTerminalCommandIconScale(scale); });
    // The bar follows the catalogue as well as writing to it, so a scale changed elsewhere shows
    // here too.
    connect(&catalogue, &ConfigViewModel::terminalCommandIconScaleChanged, this,
            [this, &catalogue] { m_iconSizeBar->setScale(catalogue.terminalCommandIconScale()); });
    connect(m_editor, &CommandEditorModel::changed, this, &CommandsTabView::refresh);

    // Set after the form has been built and inserted, because setTabOrder() needs both widgets in
    // the same window. The chain follows the form from top to bottom.
    setTabOrder(m_nameField, m_commandField);
    setTabOrder(m_commandField, m_terminalPicker);
    setTabOrder(m_terminalPicker, m_defaultCard);
    setTabOrder(m_defaultCard, m_customCard);
    setTabOrder(m_customCard, m_image.button);
    setTabOrder(m_image.button, m_saveButton);
    // Nothing has been filled in by buildForm(); this first call sets the titles, texts, picker
    // entries and visibility from the model.
    refresh();
}

// Defined here because the header only forward-declares SettingsCard, and turning it into a
// QWidget* needs the full class.
QWidget* CommandsTabView::form() const
{
    return m_form;
}

QPushButton* CommandsTabView::imageButton() const
{
    return m_image.button;
}

QPushButton* CommandsTabView::newCommandButton() const
{
    return m_newButton;
}

// Creates the form's widgets from top to bottom and connects them to m_editor. It sets no values
// that depend on the model; refresh() does that.
void CommandsTabView::buildForm()
{
    m_form = EditorPageParts::formCard(QStringLiteral("commandForm"), m_header, this);

    m_nameField = new QLineEdit;
    m_nameField->setPlaceholderText(QStringLiteral("e.g. Run dev server"));
    m_nameField->setAccessibleName(QStringLiteral("Name"));
    m_nameField->setFont(Theme::font(m_form, 12));
    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Name"), m_nameField, m_form, 6));

    m_commandField = new QPlainTextEdit;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Takes the pixel size of the theme's 12 point font, so the monospaced text matches the name
    // field in size.
    mono.setPixelSize(Theme::font(m_form, 12).pixelSize());
    m_commandField->setFont(mono);
    m_commandField->setFixedHeight(Theme::px(70));
    // Tab moves on to the next field instead of putting a tab character into the command.
    m_commandField->setTabChangesFocus(true);
    m_commandField->setAccessibleName(QStringLiteral("Command"));
    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Command"), m_commandField, m_form, 6));

    m_terminalPicker = new HoverPicker;
    m_terminalPicker->setAccessibleName(QStringLiteral("Run In"));
    m_terminalPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Run In"), m_terminalPicker, m_form, 8));

    auto* cards = new QWidget(m_form);
    auto* cardsLayout = new QHBoxLayout(cards);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    cardsLayout->setSpacing(Theme::px(8));
    m_defaultCard = new IconOptionCard(QStringLiteral("Default icon"), QStringLiteral("Use the terminal icon"), cards);
    m_customCard =
        new IconOptionCard(QStringLiteral("Upload custom image"), QStringLiteral("Use your own icon image"), cards);
    auto* group = new QButtonGroup(cards);
    // An exclusive group unchecks one card when the other is checked, so refresh() needs to check
    // just the chosen one.
    group->setExclusive(true);
    group->addButton(m_defaultCard);
    group->addButton(m_customCard);
    // Puts the image button, preview and error row inside the custom card; the returned pointers
    // let refresh() update them.
    m_image = EditorPageParts::addImageRows(m_customCard, this);
    cardsLayout->addWidget(m_defaultCard, 1, Qt::AlignTop);
    cardsLayout->addWidget(m_customCard, 1, Qt::AlignTop);
    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Icon"), cards, m_form, 10));

    m_saveButton = new EditorSaveButton(m_form);
    m_form->addRow(m_saveButton);

    connect(m_header.close, &QToolButton::clicked, this, [this] { m_editor->resetForm(); });
    // textEdited is sent for typing but not for setText(), so refresh() can fill this field
    // without blocking signals.
    connect(m_nameField, &QLineEdit::textEdited, m_editor, &CommandEditorModel::setCommandName);
    // QPlainTextEdit has no signal for user edits alone: textChanged also follows setPlainText(),
    // which is why refresh() blocks it.
    connect(m_commandField, &QPlainTextEdit::textChanged, this,
            [this] { m_editor->setCommandText(m_commandField->toPlainText()); });
    connect(m_terminalPicker, &HoverPicker::currentDataChanged, this,
            [this](const QVariant& value) { m_editor->setSelectedTerminalApp(value.toString()); });
    connect(m_defaultCard, &QAbstractButton::clicked, this, [this] { m_editor->selectDefaultIcon(); });
    connect(m_customCard, &QAbstractButton::clicked, this, [this] { m_editor->selectCustomIcon(); });
    connect(m_image.button, &QPushButton::clicked, this, [this] { m_editor->openImagePicker(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { m_editor->saveCommand(); });
}

void CommandsTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loads the terminal list on the first real showing rather than at construction. Spontaneous
    // events come from the window system, such as when a minimised window is restored, and
    // m_appeared keeps later tab switches from loading again.
    if (!event->spontaneous() && !m_appeared && m_editor) {
        m_appeared = true;
        m_editor->loadTerminalApps();
    }
}

void CommandsTabView::refreshDefaultCardIcon()
{
    const QString terminal = m_editor->selectedTerminalApp();
    // Skips the icon lookup on refreshes that leave the terminal alone, such as those for a name
    // change. The stored value starts as "?", so the first call gets through even when no terminal
    // is selected.
    if (terminal == m_lastTerminalIcon)
        return;
    m_lastTerminalIcon = terminal;
    std::optional<QImage> icon;
    // An empty selection is passed as nullopt, the form in which the cache is asked for the icon
    // of a command without a terminal.
    if (m_context.iconCache)
        icon =
            m_context.iconCache->terminalAppIcon(terminal.isEmpty() ? std::nullopt : std::optional<QString>(terminal));
    m_defaultCard->setLeadingImage(icon.value_or(QImage()), QStringLiteral("terminal"));
}

// Copies the editor model's state into the widgets and may run at any time after the constructor
// has built them. Running it twice with the same state leaves the texts untouched.
void CommandsTabView::refresh()
{
    const CommandEditorModel& editor = *m_editor;
    const bool editing = editor.isEditing();
    // The form and the "New Command" button replace each other: exactly one of them is set
    // visible.
    m_form->setVisible(editor.showAddForm());
    m_newButton->setVisible(!editor.showAddForm());
    EditorPageParts::showFormMode(m_header, editing, QStringLiteral("Edit Command"), QStringLiteral("Add New Command"),
                                  this);

    // Writing the same text again would move the cursor to the end, which would disturb typing in
    // the middle of the name.
    if (m_nameField->text() != editor.commandName())
        m_nameField->setText(editor.commandName());
    if (m_commandField->toPlainText() != editor.commandText()) {
        // Without the blocker, setPlainText() would call setCommandText() from within this
        // refresh.
        const QSignalBlocker blocker(m_commandField);
        m_commandField->setPlainText(editor.commandText());
    }

    // A stored terminal that is not installed has no entry: the picker then shows none.
    EditorPageParts::showPickerEntries(m_terminalPicker, editor.terminalPickerEntries(), editor.selectedTerminalApp());
    refreshDefaultCardIcon();

    // The model acts on clicks only, so showing its choice here reports nothing back.
    (editor.useDefaultIcon() ? m_defaultCard : m_customCard)->setChecked(true);
    EditorPageParts::showImage(m_image, editor.customImageData(), editor.imagePickerError(), devicePixelRatioF());

    EditorPageParts::showSaveMode(m_saveButton, editing, QStringLiteral("Save Command"), QStringLiteral("Add Command"),
                                  !editor.isSaveDisabled());
}

} // namespace quorbi
