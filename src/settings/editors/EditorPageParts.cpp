/*
 * Holds the layout and update steps of an editor page, in two groups. The building functions
 * create the scrolling body, the form card and its rows, and hand back the pointers that change
 * later in FormHeader and ImageRows. The show functions take those pointers and write the current
 * state into them, and can be called again on each refresh. No state is kept here, so a page must
 * build its parts first and pass the same structs back in.
 */
#include "settings/editors/EditorPageParts.h"

#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/SettingsCard.h"
#include "components/Theme.h"
#include "settings/editors/EditorFormParts.h"
#include "settings/editors/EditorSaveButton.h"
#include "settings/editors/IconOptionCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorbi {

// Gives the page its outer column and returns the inner layout to fill, or null when the page is
// not ready. The caller has to stop building on null, as the placeholder then takes the whole
// page.
QVBoxLayout* EditorPageParts::scrollingBody(QWidget* page, const QString& objectName, bool ready)
{
    page->setObjectName(objectName);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, Theme::px(8), 0, 0);
    column->setSpacing(Theme::px(12));
    if (!ready) {
        column->addWidget(EditorFormParts::placeholder(page), 1);
        return nullptr;
    }
    // The page scrolls as a whole when the open form and the grid need more than its height;
    // the icon-size bar stays at the bottom.
    auto* scroll = new QScrollArea(page);
    // Lets the body follow the size of the viewport. Without it the body would keep its own size
    // hint, and a stretched grid inside could not fill a tall page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, Theme::px(8), 0, Theme::px(8));
    content->setSpacing(Theme::px(12));
    scroll->setWidget(body);
    // The scrolled content has its own margins and spacing, so those set above for the placeholder
    // are taken back.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    return content;
}

QHBoxLayout* EditorPageParts::insetRow(QWidget* widget)
{
    // Has no parent yet; the layout that the caller adds it to takes ownership.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(Theme::px(12), 0, Theme::px(12), 0);
    row->addWidget(widget);
    return row;
}

// Stacks a label above its field, with an optional note beside the label, and takes the field
// over. A field may therefore be created without a parent, as the name field of the Commands tab
// is.
QWidget* EditorPageParts::fieldBox(const QString& label, QWidget* field, QWidget* parent, qreal spacing, QWidget* note)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::px(spacing));
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(Theme::px(4));
    // The field is passed as the label's buddy, which gives it a link to its visible name.
    labelRow->addWidget(EditorFormParts::fieldLabel(label, box, field));
    if (note)
        labelRow->addWidget(note);
    // Takes up the spare width, so the label and note stay together at the left.
    labelRow->addStretch(1);
    layout->addLayout(labelRow);
    field->setParent(box);
    layout->addWidget(field);
    return box;
}

// Adds the title row to the body and returns its button unconnected; the page decides what a click
// does and when the button shows.
GeneralButtonStyle* EditorPageParts::addSavedRow(QVBoxLayout* body, const QString& title, const QString& newLabel,
                                                 QWidget* page)
{
    auto* savedRow = new QHBoxLayout;
    savedRow->setContentsMargins(Theme::px(12), Theme::px(4), Theme::px(12), 0);
    auto* savedTitle = new QLabel(title, page);
    savedTitle->setFont(Theme::font(page, 13, QFont::DemiBold));
    savedRow->addWidget(savedTitle);
    savedRow->addStretch(1);
    auto* newButton = new GeneralButtonStyle(newLabel, QStringLiteral("plus.circle.fill"), page);
    newButton->setTint(Theme::primary(page->palette()));
    savedRow->addWidget(newButton);
    body->addLayout(savedRow);
    return newButton;
}

// Creates the card with its title row and fills in `header`. The symbol and title stay blank until
// showFormMode() is called.
SettingsCard* EditorPageParts::formCard(const QString& objectName, FormHeader& header, QWidget* page)
{
    auto* form = new SettingsCard(page);
    form->setObjectName(objectName);
    form->setRowSpacing(16);

    auto* titleRow = new QWidget(form);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, Theme::px(4));
    titleLayout->setSpacing(Theme::px(8));
    header.symbol = new QLabel(titleRow);
    titleLayout->addWidget(header.symbol);
    header.title = new QLabel(titleRow);
    header.title->setFont(Theme::font(titleRow, 13, QFont::DemiBold));
    titleLayout->addWidget(header.title);
    titleLayout->addStretch(1);
    header.close = EditorFormParts::closeButton(titleRow);
    titleLayout->addWidget(header.close);
    form->addRow(titleRow);
    return form;
}

// Adds two rows to the card: the button with its preview, and the error message. Their visibility
// is not set here but by showImage(), so that has to run before the card is shown.
EditorPageParts::ImageRows EditorPageParts::addImageRows(IconOptionCard* card, QWidget* page)
{
    ImageRows rows;
    auto* imageRow = new QWidget(card);
    auto* imageLayout = new QHBoxLayout(imageRow);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->setSpacing(Theme::px(12));
    rows.button = new GeneralButtonStyle(QStringLiteral("Choose Image"), QStringLiteral("photo"), imageRow);
    rows.button->setTint(Theme::primary(page->palette()));
    imageLayout->addWidget(rows.button);
    rows.preview = EditorFormParts::previewRow(rows.previewImage, imageRow);
    imageLayout->addWidget(rows.preview);
    imageLayout->addStretch(1);
    card->addExtraRow(imageRow);
    card->addExtraRow(EditorFormParts::messageRow(rows.error, card));
    return rows;
}

void EditorPageParts::showFormMode(const FormHeader& header, bool editing, const QString& editTitle,
                                   const QString& newTitle, QWidget* page)
{
    EditorFormParts::setSymbol(header.symbol,
                               editing ? QStringLiteral("pencil.circle.fill") : QStringLiteral("plus.circle.fill"), 16,
                               Theme::primary(page->palette()));
    header.title->setText(editing ? editTitle : newTitle);
}

void EditorPageParts::showPickerEntries(HoverPicker* picker, const std::vector<std::pair<QString, QString>>& entries,
                                        const QString& selected)
{
    // Rebuilding the list changes the current entry for a moment. Unblocked, that would be
    // reported as a choice by the user and could overwrite the selection being shown.
    const QSignalBlocker blocker(picker);
    // The list is rebuilt only if a label or value differs. Comparing the counts first keeps the
    // index into `entries` in range: 3 shown against 4 given ends the check at once.
    bool same = picker->count() == int(entries.size());
    for (int i = 0; same && i < picker->count(); ++i)
        same = picker->itemText(i) == entries[i].first && picker->itemData(i).toString() == entries[i].second;
    if (!same) {
        picker->clear();
        for (const auto& [label, value] : entries)
            picker->addItem(label, value);
    }
    // Also needed when the entries are unchanged, as the selection may have moved. The search is
    // by stored value, not by the visible label.
    picker->setCurrentIndex(picker->findData(selected));
}

void EditorPageParts::showImage(const ImageRows& rows, const std::optional<QByteArray>& data,
                                const std::optional<QString>& error, qreal devicePixelRatio)
{
    // The button text depends on whether there is data, the preview on whether it can be decoded.
    // Unreadable data therefore gives "Change Image" with the preview row hidden.
    rows.button->setText(data ? QStringLiteral("Change Image") : QStringLiteral("Choose Image"));
    const QPixmap preview = EditorFormParts::iconPixmap(data, 32, devicePixelRatio);
    rows.previewImage->setPixmap(preview);
    rows.preview->setVisible(!preview.isNull());
    rows.error->setText(error.value_or(QString()));
    // The label's parent is the row made by messageRow(), so the warning symbol is hidden and
    // shown together with the text.
    rows.error->parentWidget()->setVisible(error.has_value());
}

// The mode picks text and symbol, while `enabled` is separate: a form can be in edit mode and
// still not be ready to save.
void EditorPageParts::showSaveMode(EditorSaveButton* button, bool editing, const QString& editText,
                                   const QString& newText, bool enabled)
{
    button->setText(editing ? editText : newText);
    button->setSymbolName(editing ? QStringLiteral("checkmark") : QStringLiteral("plus"));
    button->setEnabled(enabled);
}

} // namespace quorbi
