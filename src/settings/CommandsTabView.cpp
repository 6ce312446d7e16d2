/*
 * Builds the terminal commands page and ties its form and grid to a CommandEditorModel. Input goes
 * one way: the widgets call the model's setters and actions, and clicking a saved command loads it
 * into the model. The model answers with its changed signal, and refresh then redraws the form
 * from the model's state. As refresh runs on each such change, typing included, it must not
 * disturb a field in use or report its own updates as input. The installed terminals are read when
 * the page first appears, not when it is built.
 */
#include "settings/CommandsTabView.h"

#include "settings/CatalogueHeaderCard.h"

#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/SettingsCard.h"
#include "components/Theme.h"
#include "services/IconCache.h"
#include "settings/CommandEditorModel.h"
#include "settings/CommandGridView.h"
#include "settings/EditorFormParts.h"
#include "settings/EditorSaveButton.h"
#include "settings/IconOptionCard.h"
#include "settings/IconSizeBar.h"
#include "settings/SettingsPageContext.h"
#include "viewmodels/ConfigViewModel.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorbi {

CommandsTabView::CommandsTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("commandsTab"));
    auto* column = new QVBoxLayout(this);
    // These margins serve the placeholder; the full page clears them below and gets its spacing
    // from the scrolled body.
    column->setContentsMargins(0, Theme::px(8), 0, 0);
    column->setSpacing(Theme::px(12));
    if (!context.catalogue) {
        column->addWidget(EditorFormParts::placeholder(this), 1);
        return;
    }
    // The page scrolls as a whole when the open form and the grid need more than its height;
    // the icon-size bar stays at the bottom.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, Theme::px(8), 0, Theme::px(8));
    content->setSpacing(Theme::px(12));
    // The body already has its layout when it is handed over, since a scroll area may not show a
    // widget that gets its layout afterwards. Rows added to that layout later are still picked up.
    scroll->setWidget(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    ConfigViewModel& catalogue = *context.catalogue;
    // Has to exist before buildForm, which connects the fields to it. The file dialogs are
    // dereferenced here, so the context must supply them whenever it supplies a catalogue.
    m_editor = new CommandEditorModel(catalogue, *context.fileDialogs, context.settingsWindow, this);

    auto* header = new CatalogueHeaderCard(
        QStringLiteral("Configure Terminal Commands"),
        QStringLiteral("Create a command, choose which app it runs in, then drag it onto the radial menu preview to "
                       "add it as a shortcut."),
        this);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(Theme::px(12), 0, Theme::px(12), 0);
    headerRow->addWidget(header);
    content->addLayout(headerRow);

    buildForm();
    auto* formRow = new QHBoxLayout;
    formRow->setContentsMargins(Theme::px(12), 0, Theme::px(12), 0);
    formRow->addWidget(m_form);
    content->addLayout(formRow);

    auto* savedRow = new QHBoxLayout;
    savedRow->setContentsMargins(Theme::px(12), Theme::px(4), Theme::px(12), 0);
    auto* savedTitle = new QLabel(QStringLiteral("Saved Commands"), this);
    savedTitle->setFont(Theme::font(this, 13, QFont::DemiBold));
    savedRow->addWidget(savedTitle);
    savedRow->addStretch(1);
    m_newButton = new GeneralButtonStyle(QStringLiteral("New Command"), QStringLiteral("plus.circle.fill"), this);
    m_newButton->setTint(Theme::primary(palette()));
    savedRow->addWidget(m_newButton);
    content->addLayout(savedRow);

    m_grid = new CommandGridView(catalogue, context.iconCache, this);
    // Clicking a command replaces whatever the form holds at that moment, unsaved text included.
    m_grid->onSelectCommand = [this](const std::shared_ptr<SavedTerminalCommand>& command) {
        m_editor->loadCommandForEdit(command);
    };
    // With the form open the grid would otherwise be squeezed; the minimum makes the page scroll
    // instead.
    m_grid->setMinimumHeight(Theme::px(240));
    content->addWidget(m_grid, 1);

    m_iconSizeBar = new IconSizeBar(this);
    // Done before connecting, so the stored scale is not sent back as a change. Later changes pass
    // through the catalogue and return to the bar by its signal.
    m_iconSizeBar->setScale(catalogue.terminalCommandIconScale());
    column->addWidget(m_iconSizeBar);

    connect(m_newButton, &QPushButton::clicked, m_editor, &CommandEditorModel::startNewCommand);
    connect(m_iconSizeBar, &IconSizeBar::scaleChanged, &catalogue,
            [&catalogue](double scale) { catalogue.updateTerminalCommandIconScale(scale); });
    connect(&catalogue, &ConfigViewModel::terminalCommandIconScaleChanged, this,
            [this, &catalogue] { m_iconSizeBar->setScale(catalogue.terminalCommandIconScale()); });
    connect(m_editor, &CommandEditorModel::changed, this, &CommandsTabView::refresh);

    // The chain follows the form from top to bottom. It is set here because setTabOrder needs the
    // widgets to share a window, and by now they all sit under this page.
    setTabOrder(m_nameField, m_commandField);
    setTabOrder(m_commandField, m_terminalPicker);
    setTabOrder(m_terminalPicker, m_defaultCard);
    setTabOrder(m_defaultCard, m_customCard);
    setTabOrder(m_customCard, m_imageButton);
    setTabOrder(m_imageButton, m_saveButton);
    // The first call gives the form its title, button labels and visibility; buildForm leaves
    // these unset. It needs the new-command button as well as the form, so it cannot move up into
    // buildForm.
    refresh();
}

QWidget* CommandsTabView::form() const
{
    return m_form;
}

QPushButton* CommandsTabView::imageButton() const
{
    return m_imageButton;
}

QPushButton* CommandsTabView::newCommandButton() const
{
    return m_newButton;
}

// Creates the form's widgets and connects them, but puts none of the model's values in them;
// refresh does that. The form stays one widget for both adding and editing, and changes its title
// and button texts instead of being rebuilt.
void CommandsTabView::buildForm()
{
    m_form = new SettingsCard(this);
    m_form->setObjectName(QStringLiteral("commandForm"));
    m_form->setRowSpacing(16);

    auto* titleRow = new QWidget(m_form);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, Theme::px(4));
    titleLayout->setSpacing(Theme::px(8));
    m_formSymbol = new QLabel(titleRow);
    titleLayout->addWidget(m_formSymbol);
    m_formTitle = new QLabel(titleRow);
    m_formTitle->setFont(Theme::font(titleRow, 13, QFont::DemiBold));
    titleLayout->addWidget(m_formTitle);
    titleLayout->addStretch(1);
    m_closeButton = EditorFormParts::closeButton(titleRow);
    titleLayout->addWidget(m_closeButton);
    m_form->addRow(titleRow);

    auto* nameBox = new QWidget(m_form);
    auto* nameLayout = new QVBoxLayout(nameBox);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(Theme::px(6));
    m_nameField = new QLineEdit(nameBox);
    // The field is created before its label because the label is given the field it belongs to.
    nameLayout->addWidget(EditorFormParts::fieldLabel(QStringLiteral("Name"), nameBox, m_nameField));
    m_nameField->setPlaceholderText(QStringLiteral("e.g. Run dev server"));
    m_nameField->setAccessibleName(QStringLiteral("Name"));
    m_nameField->setFont(Theme::font(nameBox, 12));
    nameLayout->addWidget(m_nameField);
    m_form->addRow(nameBox);

    auto* commandBox = new QWidget(m_form);
    auto* commandLayout = new QVBoxLayout(commandBox);
    commandLayout->setContentsMargins(0, 0, 0, 0);
    commandLayout->setSpacing(Theme::px(6));
    m_commandField = new QPlainTextEdit(commandBox);
    commandLayout->addWidget(EditorFormParts::fieldLabel(QStringLiteral("Command"), commandBox, m_commandField));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed-width font keeps its family but takes the theme's size, so the command
    // text matches the other fields.
    mono.setPointSizeF(Theme::font(commandBox, 12).pointSizeF());
    m_commandField->setFont(mono);
    m_commandField->setFixedHeight(Theme::px(70));
    // Tab moves on to the terminal picker instead of putting a tab character into the command.
    m_commandField->setTabChangesFocus(true);
    m_commandField->setAccessibleName(QStringLiteral("Command"));
    commandLayout->addWidget(m_commandField);
    m_form->addRow(commandBox);

    auto* runBox = new QWidget(m_form);
    auto* runLayout = new QVBoxLayout(runBox);
    runLayout->setContentsMargins(0, 0, 0, 0);
    runLayout->setSpacing(Theme::px(8));
    m_terminalPicker = new HoverPicker(runBox);
    runLayout->addWidget(EditorFormParts::fieldLabel(QStringLiteral("Run In"), runBox, m_terminalPicker));
    m_terminalPicker->setAccessibleName(QStringLiteral("Run In"));
    m_terminalPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    runLayout->addWidget(m_terminalPicker);
    m_form->addRow(runBox);

    auto* iconBox = new QWidget(m_form);
    auto* iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->setSpacing(Theme::px(10));
    iconLayout->addWidget(EditorFormParts::fieldLabel(QStringLiteral("Icon"), iconBox));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(Theme::px(8));
    m_defaultCard =
        new IconOptionCard(QStringLiteral("Default icon"), QStringLiteral("Use the terminal icon"), iconBox);
    m_customCard =
        new IconOptionCard(QStringLiteral("Upload custom image"), QStringLiteral("Use your own icon image"), iconBox);
    // The exclusive group makes checking one card uncheck the other, which lets refresh set just
    // the chosen one.
    auto* group = new QButtonGroup(iconBox);
    group->setExclusive(true);
    group->addButton(m_defaultCard);
    group->addButton(m_customCard);

    // The image button and preview live inside the custom card, so they are laid out as part of
    // that choice.
    auto* imageRow = new QWidget(m_customCard);
    auto* imageLayout = new QHBoxLayout(imageRow);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->setSpacing(Theme::px(12));
    m_imageButton = new GeneralButtonStyle(QStringLiteral("Choose Image"), QStringLiteral("photo"), imageRow);
    m_imageButton->setTint(Theme::primary(palette()));
    imageLayout->addWidget(m_imageButton);
    m_preview = EditorFormParts::previewRow(m_previewImage, imageRow);
    imageLayout->addWidget(m_preview);
    imageLayout->addStretch(1);
    m_customCard->addExtraRow(imageRow);
    QWidget* errorRow = EditorFormParts::messageRow(m_imageError, m_customCard);
    m_customCard->addExtraRow(errorRow);

    // Top alignment lets the cards keep their own heights: the default card does not stretch when
    // the custom one gains a preview or an error.
    cards->addWidget(m_defaultCard, 1, Qt::AlignTop);
    cards->addWidget(m_customCard, 1, Qt::AlignTop);
    iconLayout->addLayout(cards);
    m_form->addRow(iconBox);

    m_saveButton = new EditorSaveButton(m_form);
    m_form->addRow(m_saveButton);

    // Closing discards the form's contents and the link to the record being edited; the stored
    // command is not changed.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { m_editor->resetForm(); });
    // textEdited fires for typing but not for setText, so the name refresh writes does not come
    // back as input.
    connect(m_nameField, &QLineEdit::textEdited, m_editor, &CommandEditorModel::setCommandName);
    // A plain text edit has no such edited-only signal: textChanged also fires when code sets the
    // text, so refresh has to block signals around its own write.
    connect(m_commandField, &QPlainTextEdit::textChanged, this,
            [this] { m_editor->setCommandText(m_commandField->toPlainText()); });
    connect(m_terminalPicker, &HoverPicker::currentDataChanged, this,
            [this](const QVariant& value) { m_editor->setSelectedTerminalApp(value.toString()); });
    connect(m_defaultCard, &QAbstractButton::clicked, this, [this] { m_editor->selectDefaultIcon(); });
    connect(m_customCard, &QAbstractButton::clicked, this, [this] { m_editor->selectCustomIcon(); });
    connect(m_imageButton, &QPushButton::clicked, this, [this] { m_editor->openImagePicker(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { m_editor->saveCommand(); });
}

void CommandsTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The editor is missing when the page shows the placeholder. The flag limits the lookup to the
    // first showing, and the changed signal it causes fills the picker through refresh.
    if (!event->spontaneous() && !m_appeared && m_editor) {
        m_appeared = true;
        m_editor->loadTerminalApps();
    }
}

void CommandsTabView::refreshDefaultCardIcon()
{
    const QString terminal = m_editor->selectedTerminalApp();
    // Skips the icon lookup unless the selection moved, since refresh also runs for every typed
    // letter.
    if (terminal == m_lastTerminalIcon)
        return;
    m_lastTerminalIcon = terminal;
    std::optional<QImage> icon;
    // An empty selection stands for the system default and is passed on as no terminal. Without a
    // cache or an icon, the card gets a null image along with the name of the terminal symbol.
    if (m_context.iconCache)
        icon =
            m_context.iconCache->terminalAppIcon(terminal.isEmpty() ? std::nullopt : std::optional<QString>(terminal));
    m_defaultCard->setLeadingImage(icon.value_or(QImage()), QStringLiteral("terminal"));
}

void CommandsTabView::refresh()
{
    const CommandEditorModel& editor = *m_editor;
    const bool editing = editor.isEditing();
    // The form and the new-command button take turns, so a new command cannot be started by button
    // while the form is open.
    m_form->setVisible(editor.showAddForm());
    m_newButton->setVisible(!editor.showAddForm());
    EditorFormParts::setSymbol(m_formSymbol,
                               editing ? QStringLiteral("pencil.circle.fill") : QStringLiteral("plus.circle.fill"), 16,
                               Theme::primary(palette()));
    m_formTitle->setText(editing ? QStringLiteral("Edit Command") : QStringLiteral("Add New Command"));

    // Writing equal text would still move the cursor to the end, so typing in the middle of a name
    // would jump after each letter.
    if (m_nameField->text() != editor.commandName())
        m_nameField->setText(editor.commandName());
    // The same comparison protects the cursor and undo history here, which setPlainText resets.
    // The blocker stops the write from calling setCommandText, which would emit changed and enter
    // refresh again.
    if (m_commandField->toPlainText() != editor.commandText()) {
        const QSignalBlocker blocker(m_commandField);
        m_commandField->setPlainText(editor.commandText());
    }

    {
        // Clearing and filling the picker can pass through entries nobody chose; blocking keeps
        // these from reaching the model. A stored terminal without an entry therefore stays in the
        // model, and is saved again as it was unless another is picked.
        const QSignalBlocker blocker(m_terminalPicker);
        const auto entries = editor.terminalPickerEntries();
        // The counts are compared first, so the loop can index both lists with one i. It stops at
        // the first difference, and an unchanged list is left alone rather than refilled on each
        // refresh.
        bool same = m_terminalPicker->count() == int(entries.size());
        for (int i = 0; same && i < m_terminalPicker->count(); ++i)
            same = m_terminalPicker->itemText(i) == entries[i].first
                && m_terminalPicker->itemData(i).toString() == entries[i].second;
        if (!same) {
            m_terminalPicker->clear();
            for (const auto& [label, value] : entries)
                m_terminalPicker->addItem(label, value);
        }
        // A stored terminal that is not installed has no entry: the picker then shows none.
        m_terminalPicker->setCurrentIndex(m_terminalPicker->findData(editor.selectedTerminalApp()));
    }
    // Runs after the picker is settled but reads the model's selection, so a terminal missing from
    // the picker still gets its lookup.
    refreshDefaultCardIcon();

    // The model acts on clicks only, so showing its choice here reports nothing back.
    (editor.useDefaultIcon() ? m_defaultCard : m_customCard)->setChecked(true);

    m_imageButton->setText(editor.customImageData() ? QStringLiteral("Change Image") : QStringLiteral("Choose Image"));
    // The device pixel ratio is passed along so that the 32-unit preview can be made for the
    // screen's density. Visibility depends on the resulting pixmap, so image data that gives none
    // shows no preview.
    const QPixmap preview = EditorFormParts::iconPixmap(editor.customImageData(), 32, devicePixelRatioF());
    m_previewImage->setPixmap(preview);
    m_preview->setVisible(!preview.isNull());
    m_imageError->setText(editor.imagePickerError().value_or(QString()));
    // The parent widget is switched rather than the label, so anything that shares the row with
    // the text disappears too.
    m_imageError->parentWidget()->setVisible(editor.imagePickerError().has_value());

    m_saveButton->setText(editing ? QStringLiteral("Save Command") : QStringLiteral("Add Command"));
    m_saveButton->setSymbolName(editing ? QStringLiteral("checkmark") : QStringLiteral("plus"));
    // Evaluated again on each change: the button comes on as soon as the name and command are
    // filled and the icon choice is complete.
    m_saveButton->setEnabled(!editor.isSaveDisabled());
}

} // namespace quorbi
