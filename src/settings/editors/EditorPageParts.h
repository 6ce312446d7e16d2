#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace quorbi {

class EditorSaveButton;
class GeneralButtonStyle;
class HoverPicker;
class IconOptionCard;
class SettingsCard;

// The frame the Commands and Websites pages share: the scrolling page with the header card,
// the form card with its title row, the saved-items row with its "New" button, the picture row
// of the custom-image card, and how each shows the editor's state. The pages keep their own
// fields and texts.
class EditorPageParts {
public:
    // The form's title row: the mode symbol, the title and the close button.
    struct FormHeader {
        QLabel* symbol = nullptr;
        QLabel* title = nullptr;
        QToolButton* close = nullptr;
    };

    // The custom-image card's rows: the choose button, the picture with "Ready", the red error.
    struct ImageRows {
        GeneralButtonStyle* button = nullptr;
        QWidget* preview = nullptr;
        QLabel* previewImage = nullptr;
        QLabel* error = nullptr;
    };

    // Lays `page` out as a column named `objectName`. Until the page is `ready` it shows the
    // loading placeholder and this returns nullptr; then the column holds a scroll area whose
    // body layout is returned, and what is added to the page's own layout stays below it.
    static QVBoxLayout* scrollingBody(QWidget* page, const QString& objectName, bool ready);
    // `widget` in a row inset on both sides.
    static QHBoxLayout* insetRow(QWidget* widget);
    // A label above `field` (named for it) with an optional `note` beside the label.
    static QWidget* fieldBox(const QString& label, QWidget* field, QWidget* parent, qreal spacing,
                             QWidget* note = nullptr);
    // The title of the saved items and the button that opens a new form; returns the button.
    static GeneralButtonStyle* addSavedRow(QVBoxLayout* body, const QString& title, const QString& newLabel,
                                           QWidget* page);
    // The form card named `objectName`, with its title row filled into `header`.
    static SettingsCard* formCard(const QString& objectName, FormHeader& header, QWidget* page);
    // The choose-image button, its preview and its error row, added to `card`.
    static ImageRows addImageRows(IconOptionCard* card, QWidget* page);

    // The title row for a new item or an edited one.
    static void showFormMode(const FormHeader& header, bool editing, const QString& editTitle, const QString& newTitle,
                             QWidget* page);
    // The picker's entries (rebuilt only when they differ) and the selected value, reporting
    // nothing back; a value with no entry selects none.
    static void showPickerEntries(HoverPicker* picker, const std::vector<std::pair<QString, QString>>& entries,
                                  const QString& selected);
    // The button text, the preview and the error of an editor's picture.
    static void showImage(const ImageRows& rows, const std::optional<QByteArray>& data,
                          const std::optional<QString>& error, qreal devicePixelRatio);
    // The save button's text and symbol for a new item or an edited one, and whether it is enabled.
    static void showSaveMode(EditorSaveButton* button, bool editing, const QString& editText, const QString& newText,
                             bool enabled);
};

} // namespace quorbi
