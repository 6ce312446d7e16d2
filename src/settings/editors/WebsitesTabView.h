#pragma once

#include "settings/SettingsPageContext.h"
#include "settings/editors/EditorPageParts.h"

#include <QWidget>

#include <memory>

class QLabel;
class QModelIndex;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quorbi {

class EditorSaveButton;
class EmojiPicker;
class FaviconService;
class SavedWebsite;
class GeneralButtonStyle;
class HoverPicker;
class IconOptionCard;
class IconSizeBar;
class SettingsCard;
class TileEmptyState;
class TileGridView;
class WebsiteEditorModel;
class WebsiteTileModel;
class WebsiteLaunchService;

// The Websites tab: a header, the website form (new or edit mode, shown while open) with the
// address, display name, browser and the three icon sources, the "Saved Websites" row with its
// "New Website" button, the grid of saved sites and the icon-size bar. Until the catalogue model
// and the web-site repository are there it shows a loading placeholder. GUI thread.
class WebsitesTabView : public QWidget {
    Q_OBJECT
public:
    explicit WebsitesTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~WebsitesTabView() override;

    WebsiteEditorModel* editor() const { return m_editor; }
    QWidget* form() const;
    QLabel* formTitle() const { return m_header.title; }
    QLineEdit* addressField() const { return m_addressField; }
    QLineEdit* nameField() const { return m_nameField; }
    HoverPicker* browserPicker() const { return m_browserPicker; }
    IconOptionCard* faviconCard() const { return m_faviconCard; }
    IconOptionCard* customImageCard() const { return m_customCard; }
    IconOptionCard* emojiCard() const { return m_emojiCard; }
    QPushButton* imageButton() const;
    QPushButton* emojiButton() const;
    QLineEdit* emojiField() const { return m_emojiField; }
    EmojiPicker* emojiPicker() const { return m_emojiPicker; }
    QLabel* imageError() const { return m_image.error; }
    QLabel* emojiError() const { return m_emojiError; }
    QWidget* imagePreview() const { return m_image.preview; }
    QWidget* emojiPreview() const { return m_emojiPreview; }
    EditorSaveButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QToolButton* closeButton() const { return m_header.close; }
    QPushButton* newWebsiteButton() const;
    TileGridView* tiles() const { return m_tiles; }
    WebsiteTileModel* gridModel() const { return m_gridModel; }
    bool isShowingEmptyState() const;
    IconSizeBar* iconSizeBar() const { return m_iconSizeBar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    QWidget* buildIconCards(QWidget* parent);
    void refresh();
    void openEmojiPicker();
    // The saved site shown at `index` of the grid, or nullptr.
    std::shared_ptr<SavedWebsite> websiteAt(const QModelIndex& index) const;

    SettingsPageContext m_context;
    std::unique_ptr<FaviconService> m_ownFavicons;
    std::unique_ptr<WebsiteLaunchService> m_launchService;
    WebsiteEditorModel* m_editor = nullptr;
    SettingsCard* m_form = nullptr;
    EditorPageParts::FormHeader m_header;
    QLineEdit* m_addressField = nullptr;
    QLineEdit* m_nameField = nullptr;
    HoverPicker* m_browserPicker = nullptr;
    IconOptionCard* m_faviconCard = nullptr;
    IconOptionCard* m_customCard = nullptr;
    IconOptionCard* m_emojiCard = nullptr;
    EditorPageParts::ImageRows m_image;
    GeneralButtonStyle* m_emojiButton = nullptr;
    QLineEdit* m_emojiField = nullptr;
    QWidget* m_emojiPreview = nullptr;
    QLabel* m_emojiPreviewText = nullptr;
    QLabel* m_emojiError = nullptr;
    EmojiPicker* m_emojiPicker = nullptr;
    EditorSaveButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    GeneralButtonStyle* m_newButton = nullptr;
    QStackedWidget* m_gridStack = nullptr;
    TileGridView* m_tiles = nullptr;
    WebsiteTileModel* m_gridModel = nullptr;
    TileEmptyState* m_empty = nullptr;
    IconSizeBar* m_iconSizeBar = nullptr;
};

} // namespace quorbi
