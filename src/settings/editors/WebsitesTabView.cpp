/*
 * Builds the websites settings page and keeps its widgets in step with a WebsiteEditorModel. User
 * actions go to the model; its changed() signal runs refresh(), which writes the model's state
 * back into the form, the buttons and the selection, and websitesChanged() refills the grid. Row n
 * of the grid is element n of the model's saved list, which is how a tile finds its record.
 * Without a catalogue or a repository the constructor stops early and no editor is made, so code
 * that can run on such a page has to test for it.
 */
#include "settings/editors/WebsitesTabView.h"

#include "base/Scheduler.h"
#include "components/EmojiCatalogue.h"
#include "components/EmojiPicker.h"
#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/SettingsCard.h"
#include "components/Theme.h"
#include "model/SavedWebsiteRepository.h"
#include "platform/workspace/AppResolver.h"
#include "services/FaviconService.h"
#include "services/WebsiteLaunchService.h"
#include "settings/SettingsPageContext.h"
#include "settings/catalogue/CatalogueHeaderCard.h"
#include "settings/catalogue/IconSizeBar.h"
#include "settings/catalogue/TileEmptyState.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/editors/EditorFormParts.h"
#include "settings/editors/EditorSaveButton.h"
#include "settings/editors/EditorTileStyle.h"
#include "settings/editors/IconOptionCard.h"
#include "settings/editors/WebsiteEditorModel.h"
#include "settings/editors/WebsiteTileModel.h"
#include "viewmodels/ConfigViewModel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace quorbi {

WebsitesTabView::WebsitesTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    QVBoxLayout* content = EditorPageParts::scrollingBody(this, QStringLiteral("websitesTab"),
                                                          context.catalogue && context.savedWebsiteRepository);
    // No body means that the services the page needs are absent: nothing below is built, and
    // showEvent() then finds no editor to load.
    if (!content)
        return;
    ConfigViewModel& catalogue = *context.catalogue;
    FaviconServiceProtocol* favicons = context.faviconService;
    if (!favicons) {
        m_ownFavicons = std::make_unique<FaviconService>();
        favicons = m_ownFavicons.get();
    }
    m_launchService = std::make_unique<WebsiteLaunchService>(std::make_shared<const workspace::AppResolver>());
    // A pending save finishes under the catalogue model, which outlives this page.
    m_editor = new WebsiteEditorModel(*context.savedWebsiteRepository, *favicons, *context.fileDialogs,
                                      context.settingsWindow, &catalogue, this);
    m_editor->setEmojiColor(Theme::primary(palette()));

    content->addLayout(EditorPageParts::insetRow(new CatalogueHeaderCard(
        QStringLiteral("Configure Website Shortcuts"),
        QStringLiteral("Add websites below, then drag them onto the radial menu preview to configure your "
                       "shortcuts. Manage rings in the Rings tab."),
        this)));

    // Has to come after the editor is made, because the form's fields and buttons are connected to
    // it, and before the next line, which places the finished m_form.
    buildForm();
    content->addLayout(EditorPageParts::insetRow(m_form));

    m_newButton =
        EditorPageParts::addSavedRow(content, QStringLiteral("Saved Websites"), QStringLiteral("New Website"), this);

    // Holds the tile grid and the empty state in one place; refresh() picks which of the two is
    // seen.
    m_gridStack = new QStackedWidget(this);
    m_gridModel = new WebsiteTileModel(this);
    m_tiles = new TileGridView(TileGridKind::editor,
                               new TileDelegate(EditorTileStyle::make(QStringLiteral("globe"), true)), m_gridStack);
    m_tiles->setAccessibleName(QStringLiteral("Saved Websites"));
    m_tiles->setModel(m_gridModel);
    m_gridStack->addWidget(m_tiles);
    m_empty = new TileEmptyState(QStringLiteral("globe"), 40, m_gridStack);
    m_empty->setSpacing(8);
    m_empty->setSymbolOpacity(0.5);
    m_empty->setText(QStringLiteral("No websites added yet"));
    m_empty->setCaption(QStringLiteral("Click 'New Website' to get started"));
    m_gridStack->addWidget(m_empty);
    m_gridStack->setMinimumHeight(Theme::px(240));
    content->addWidget(m_gridStack, 1);

    m_iconSizeBar = new IconSizeBar(this);
    // The stored scale is applied before the connections below exist, so this first setting is not
    // sent back to the catalogue as a user's change.
    m_iconSizeBar->setScale(catalogue.websiteIconScale());
    m_tiles->setIconScale(catalogue.websiteIconScale());
    layout()->addWidget(m_iconSizeBar);

    connect(m_newButton, &QPushButton::clicked, m_editor, &WebsiteEditorModel::startNewWebsite);
    // The scale travels in a circle: the bar tells the catalogue, and the catalogue's own signal
    // sets both the bar and the tiles. A change made elsewhere in the catalogue therefore reaches
    // this page by the same path.
    connect(m_iconSizeBar, &IconSizeBar::scaleChanged, &catalogue,
            [&catalogue](double scale) { catalogue.updateWebsiteIconScale(scale); });
    connect(&catalogue, &ConfigViewModel::websiteIconScaleChanged, this, [this, &catalogue] {
        m_iconSizeBar->setScale(catalogue.websiteIconScale());
        m_tiles->setIconScale(catalogue.websiteIconScale());
    });
    connect(m_tiles, &TileGridView::tileActivated, this, [this](const QModelIndex& index) {
        // The row may lie outside the current list, in which case websiteAt() gives null and the
        // click is ignored.
        if (const auto website = websiteAt(index))
            m_editor->loadWebsiteForEdit(website);
    });
    connect(m_tiles, &TileGridView::deleteRequested, this, [this](const QModelIndex& index) {
        if (const auto website = websiteAt(index))
            m_editor->deleteWebsite(website);
    });
    connect(m_editor, &WebsiteEditorModel::changed, this, &WebsitesTabView::refresh);
    connect(m_editor, &WebsiteEditorModel::websitesChanged, this, [this] {
        // The grid gets copies in the order of savedWebsites(), which websiteAt() relies on;
        // sorting or filtering here would make a click open the wrong site. The model emits this
        // signal before changed(), so the rows are in place when refresh() marks the selected one.
        std::vector<WebsiteItem> items;
        for (const auto& website : m_editor->savedWebsites())
            items.push_back(WebsiteItem::of(*website));
        m_gridModel->setWebsites(std::move(items));
    });
    // No changed() has been emitted yet, so this first call hides the closed form and shows the
    // empty state.
    refresh();
}

// Defined here, where the services held by unique_ptr are complete types and can be destroyed.
WebsitesTabView::~WebsitesTabView() = default;

QWidget* WebsitesTabView::form() const
{
    return m_form;
}

QPushButton* WebsitesTabView::imageButton() const
{
    return m_image.button;
}

QPushButton* WebsitesTabView::emojiButton() const
{
    return m_emojiButton;
}

QPushButton* WebsitesTabView::newWebsiteButton() const
{
    return m_newButton;
}

std::shared_ptr<SavedWebsite> WebsitesTabView::websiteAt(const QModelIndex& index) const
{
    // An invalid index has row -1 and so falls under the same check.
    const int row = index.row();
    if (row < 0 || row >= int(m_editor->savedWebsites().size()))
        return nullptr;
    return m_editor->savedWebsites().at(std::size_t(row));
}

bool WebsitesTabView::isShowingEmptyState() const
{
    // A page that stopped early has no stack and reports false.
    return m_gridStack && m_gridStack->currentWidget() == static_cast<QWidget*>(m_empty);
}

void WebsitesTabView::buildForm()
{
    // Also fills m_header, whose close button is connected below and whose title refresh() sets
    // through showFormMode().
    m_form = EditorPageParts::formCard(QStringLiteral("websiteForm"), m_header, this);

    m_addressField = new QLineEdit;
    m_addressField->setPlaceholderText(QStringLiteral("https://example.com"));
    m_addressField->setAccessibleName(QStringLiteral("Website URL"));
    m_addressField->setFont(Theme::font(m_form, 12));
    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Website URL"), m_addressField, m_form, 6));

    m_nameField = new QLineEdit;
    m_nameField->setPlaceholderText(QStringLiteral("Auto-detected from URL"));
    m_nameField->setAccessibleName(QStringLiteral("Display Name"));
    m_nameField->setFont(Theme::font(m_form, 12));
    auto* optional = new QLabel(QStringLiteral("(optional)"));
    optional->setFont(Theme::font(m_form, 10));
    EditorFormParts::setTextColor(optional, Theme::withOpacity(Theme::secondary(palette()), 0.7));
    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Display Name"), m_nameField, m_form, 6, optional));

    m_browserPicker = new HoverPicker;
    m_browserPicker->setAccessibleName(QStringLiteral("Browser"));
    m_browserPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Browser"), m_browserPicker, m_form, 8));

    m_form->addRow(EditorPageParts::fieldBox(QStringLiteral("Icon"), buildIconCards(m_form), m_form, 10));

    auto* buttons = new QWidget(m_form);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, Theme::px(4), 0, 0);
    buttonRow->setSpacing(Theme::px(10));
    m_saveButton = new EditorSaveButton(buttons);
    buttonRow->addWidget(m_saveButton, 1);
    m_cancelButton = new GeneralButtonStyle(QStringLiteral("Cancel"), QString(), buttons);
    // The member has a more general button type, while the tint belongs to GeneralButtonStyle; the
    // cast holds because the line above made the object.
    static_cast<GeneralButtonStyle*>(m_cancelButton)->setTint(Theme::secondary(palette()));
    m_cancelButton->setFixedWidth(Theme::px(80));
    buttonRow->addWidget(m_cancelButton);
    m_form->addRow(buttons);

    // The header's button and Cancel do the same thing. The form is not hidden here: resetForm()
    // emits changed(), and refresh() hides it.
    connect(m_header.close, &QToolButton::clicked, this, [this] { m_editor->resetForm(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_editor->resetForm(); });
    // textEdited reports the user's typing but not setText(), so the values refresh() writes into
    // these two fields do not come back as edits.
    connect(m_addressField, &QLineEdit::textEdited, m_editor, &WebsiteEditorModel::setWebsiteURL);
    connect(m_nameField, &QLineEdit::textEdited, m_editor, &WebsiteEditorModel::setWebsiteName);
    // A value without text arrives as an empty string, which saveWebsite() stores as no preferred
    // browser.
    connect(m_browserPicker, &HoverPicker::currentDataChanged, this,
            [this](const QVariant& value) { m_editor->setSelectedBrowser(value.toString()); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { m_editor->saveWebsite(); });
}

QWidget* WebsitesTabView::buildIconCards(QWidget* parent)
{
    auto* cards = new QWidget(parent);
    auto* layout = new QVBoxLayout(cards);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::px(8));
    m_faviconCard = new IconOptionCard(QStringLiteral("Auto-fetch favicon"),
                                       QStringLiteral("Automatically download the website's icon"), cards);
    m_customCard =
        new IconOptionCard(QStringLiteral("Upload custom image"), QStringLiteral("Use your own icon image"), cards);
    m_emojiCard = new IconOptionCard(QStringLiteral("Emoji icon"), QStringLiteral("Use an emoji as the icon"), cards);
    auto* group = new QButtonGroup(cards);
    // Checking one card unchecks the others, which is why refresh() only has to check the current
    // one.
    group->setExclusive(true);
    for (IconOptionCard* card : {m_faviconCard, m_customCard, m_emojiCard}) {
        group->addButton(card);
        layout->addWidget(card);
    }

    // Keeps the handles of the import rows: the button is connected below, and showImage() updates
    // the rest from refresh().
    m_image = EditorPageParts::addImageRows(m_customCard, this);

    auto* emojiRow = new QWidget(m_emojiCard);
    auto* emojiLayout = new QHBoxLayout(emojiRow);
    emojiLayout->setContentsMargins(0, 0, 0, 0);
    emojiLayout->setSpacing(Theme::px(12));
    m_emojiButton = new GeneralButtonStyle(QStringLiteral("Choose Emoji"), QStringLiteral("face.smiling"), emojiRow);
    m_emojiButton->setTint(Theme::primary(palette()));
    emojiLayout->addWidget(m_emojiButton);
    // The field the picked emoji are typed into: focused, but with no size and no ink of its own.
    m_emojiField = new QLineEdit(emojiRow);
    m_emojiField->setAccessibleName(QStringLiteral("Emoji"));
    m_emojiField->setFixedSize(0, 0);
    m_emojiField->setFrame(false);
    emojiLayout->addWidget(m_emojiField);
    m_emojiPreview = new QWidget(emojiRow);
    auto* previewLayout = new QHBoxLayout(m_emojiPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(Theme::px(6));
    m_emojiPreviewText = new QLabel(m_emojiPreview);
    m_emojiPreviewText->setFixedSize(Theme::px(40), Theme::px(40));
    m_emojiPreviewText->setAlignment(Qt::AlignCenter);
    QFont emojiFont = m_emojiPreviewText->font();
    emojiFont.setPixelSize(Theme::px(24));
    m_emojiPreviewText->setFont(emojiFont);
    // A label does not paint its Window colour by itself; without this the tint set in the palette
    // below would not be seen.
    m_emojiPreviewText->setAutoFillBackground(true);
    QPalette previewPalette = m_emojiPreviewText->palette();
    previewPalette.setColor(QPalette::Window, Theme::withOpacity(Theme::secondary(palette()), 0.1));
    m_emojiPreviewText->setPalette(previewPalette);
    previewLayout->addWidget(m_emojiPreviewText);
    auto* ready = new QLabel(QStringLiteral("Ready"), m_emojiPreview);
    ready->setFont(Theme::font(m_emojiPreview, 10));
    EditorFormParts::setTextColor(ready, QColor(0x28, 0xa7, 0x45));
    previewLayout->addWidget(ready);
    emojiLayout->addWidget(m_emojiPreview);
    emojiLayout->addStretch(1);
    m_emojiCard->addExtraRow(emojiRow);
    // Sets m_emojiError to the label inside a row of its own. refresh() shows or hides the label's
    // parent, so an absent message takes up no space.
    m_emojiCard->addExtraRow(EditorFormParts::messageRow(m_emojiError, m_emojiCard));

    // clicked comes from a press and not from setChecked(), so refresh() can check a card without
    // running its select method, which would clear an imported picture or the emoji text.
    connect(m_faviconCard, &QAbstractButton::clicked, this, [this] { m_editor->selectFavicon(); });
    connect(m_customCard, &QAbstractButton::clicked, this, [this] { m_editor->selectCustomImage(); });
    connect(m_emojiCard, &QAbstractButton::clicked, this, [this] { m_editor->selectEmoji(); });
    connect(m_image.button, &QPushButton::clicked, this, [this] { m_editor->openImagePicker(); });
    connect(m_emojiButton, &QPushButton::clicked, this, &WebsitesTabView::openEmojiPicker);
    // textChanged also covers the text that the picker's handler inserts. The comparison stops a
    // value the model already holds from being validated and announced again.
    connect(m_emojiField, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != m_editor->emojiText())
            m_editor->setEmojiText(text);
    });
    return cards;
}

void WebsitesTabView::openEmojiPicker()
{
    // Unlike focus by the Tab key, this reason does not select the field's text, so the next emoji
    // is added to it instead of replacing it.
    m_emojiField->setFocus(Qt::OtherFocusReason);
    m_context.scheduler->schedule(std::chrono::milliseconds(100), this, [this] {
        // The picker is built on first use and then kept. Connecting inside this branch matters: a
        // connection made at each opening would insert one chosen emoji several times.
        if (!m_emojiPicker) {
            m_emojiPicker = new EmojiPicker(EmojiCatalogue::load(), this);
            // The emoji goes into the hidden field at its cursor, and from there through
            // textChanged to setEmojiText(), so picked and typed emoji take the same path and the
            // same check.
            connect(m_emojiPicker, &EmojiPicker::emojiChosen, this,
                    [this](const QString& emoji) { m_emojiField->insert(emoji); });
        }
        m_emojiPicker->popUp(m_emojiButton);
    });
}

void WebsitesTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // does not reload. The null tests cover a page whose constructor stopped early. Loading
    // replaces the browsers and the site list but leaves the form's fields alone, so a half-filled
    // form survives leaving the page and coming back.
    if (!event->spontaneous() && m_editor && m_launchService)
        m_editor->loadBrowsersAndWebsites(m_launchService->installedKnownApps());
}

void WebsitesTabView::refresh()
{
    const WebsiteEditorModel& editor = *m_editor;
    const bool editing = editor.isEditing();
    // The form and the New Website button take turns: exactly one of them is meant to be shown at
    // a time.
    m_form->setVisible(editor.isFormOpen());
    m_newButton->setVisible(!editor.isFormOpen());
    EditorPageParts::showFormMode(m_header, editing, QStringLiteral("Edit Website"), QStringLiteral("Add New Website"),
                                  this);
    // Written only when different. This runs after each keystroke as well, and setting the same
    // text again would move the cursor to the end while the user types in the middle.
    if (m_addressField->text() != editor.websiteURL())
        m_addressField->setText(editor.websiteURL());
    if (m_nameField->text() != editor.websiteName())
        m_nameField->setText(editor.websiteName());

    // A stored browser that is not installed has no entry: the picker then shows none.
    EditorPageParts::showPickerEntries(m_browserPicker, editor.browserPickerEntries(), editor.selectedBrowser());

    // The checked card follows the model, so loading a site or blanking the form moves the mark
    // without a click.
    switch (editor.iconSource()) {
    case WebsiteEditorModel::IconSource::favicon:
        m_faviconCard->setChecked(true);
        break;
    case WebsiteEditorModel::IconSource::emoji:
        m_emojiCard->setChecked(true);
        break;
    case WebsiteEditorModel::IconSource::custom:
        m_customCard->setChecked(true);
        break;
    }
    EditorPageParts::showImage(m_image, editor.customImageData(), editor.imagePickerError(), devicePixelRatioF());

    m_emojiButton->setText(editor.emojiText().isEmpty() ? QStringLiteral("Choose Emoji")
                                                        : QStringLiteral("Change Emoji"));
    // Signals are blocked because setText() emits textChanged, which this field listens to. The
    // address and name fields do without a blocker, as they listen to textEdited.
    if (m_emojiField->text() != editor.emojiText()) {
        const QSignalBlocker blocker(m_emojiField);
        m_emojiField->setText(editor.emojiText());
    }
    m_emojiPreviewText->setText(editor.emojiText());
    // The preview with its "Ready" mark needs text that passed the check: an empty field shows
    // neither preview nor message, and refused text shows the message alone.
    m_emojiPreview->setVisible(!editor.emojiText().isEmpty() && !editor.emojiError());
    m_emojiError->setText(editor.emojiError().value_or(QString()));
    m_emojiError->parentWidget()->setVisible(editor.emojiError().has_value());

    // The spinner follows isLoadingIcon(), which also disables saving. If another site is opened
    // during a fetch, the button stays busy until that earlier save finishes.
    m_saveButton->setBusy(editor.isLoadingIcon());
    EditorPageParts::showSaveMode(m_saveButton, editing, QStringLiteral("Save Changes"), QStringLiteral("Add Website"),
                                  !editor.isSaveDisabled());
    // A new site's form has no Cancel button and is left through the header's close button.
    m_cancelButton->setVisible(editing);

    // With no site under edit the selection is cleared, so the tile loses its mark as soon as the
    // form closes.
    m_gridModel->setSelectedId(editing ? std::optional<QUuid>(editor.editingWebsite()->id()) : std::nullopt);
    // The two widgets have different pointer types, and the conditional needs one arm cast to
    // their common base to compile.
    m_gridStack->setCurrentWidget(editor.savedWebsites().empty() ? static_cast<QWidget*>(m_empty) : m_tiles);
}

} // namespace quorbi
