#pragma once

#include "settings/SettingsPageContext.h"
#include "settings/editors/EditorPageParts.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quorbi {

class CommandEditorModel;
class CommandGridView;
class EditorSaveButton;
class GeneralButtonStyle;
class HoverPicker;
class IconOptionCard;
class IconSizeBar;
class SettingsCard;

// The Commands tab: a header, the terminal-command form (new or edit mode, shown while open),
// the "Saved Commands" row with its "New Command" button, the grid of saved commands and the
// icon-size bar. Until the catalogue model is there it shows a loading placeholder. GUI thread.
class CommandsTabView : public QWidget {
    Q_OBJECT
public:
    explicit CommandsTabView(const SettingsPageContext& context, QWidget* parent = nullptr);

    CommandEditorModel* editor() const { return m_editor; }
    CommandGridView* grid() const { return m_grid; }
    QWidget* form() const;
    QLineEdit* nameField() const { return m_nameField; }
    QPlainTextEdit* commandField() const { return m_commandField; }
    HoverPicker* terminalPicker() const { return m_terminalPicker; }
    IconOptionCard* defaultIconCard() const { return m_defaultCard; }
    IconOptionCard* customIconCard() const { return m_customCard; }
    QPushButton* imageButton() const;
    QLabel* imageError() const { return m_image.error; }
    QWidget* imagePreview() const { return m_image.preview; }
    EditorSaveButton* saveButton() const { return m_saveButton; }
    QToolButton* closeButton() const { return m_header.close; }
    QPushButton* newCommandButton() const;
    QLabel* formTitle() const { return m_header.title; }
    IconSizeBar* iconSizeBar() const { return m_iconSizeBar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void refresh();
    void refreshDefaultCardIcon();

    SettingsPageContext m_context;
    CommandEditorModel* m_editor = nullptr;
    SettingsCard* m_form = nullptr;
    EditorPageParts::FormHeader m_header;
    QLineEdit* m_nameField = nullptr;
    QPlainTextEdit* m_commandField = nullptr;
    HoverPicker* m_terminalPicker = nullptr;
    IconOptionCard* m_defaultCard = nullptr;
    IconOptionCard* m_customCard = nullptr;
    EditorPageParts::ImageRows m_image;
    EditorSaveButton* m_saveButton = nullptr;
    GeneralButtonStyle* m_newButton = nullptr;
    CommandGridView* m_grid = nullptr;
    IconSizeBar* m_iconSizeBar = nullptr;
    bool m_appeared = false;
    QString m_lastTerminalIcon = QStringLiteral("?");
};

} // namespace quorbi
