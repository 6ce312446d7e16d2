#pragma once

#include "model/SavedWebsite.h"
#include "services/KnownApps.h"
#include "settings/editors/ItemEditorModel.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace quorbi {

class FaviconServiceProtocol;
class FileDialogs;
class SavedWebsiteRepositoryProtocol;

// The website editor's form and catalogue: closed, new or edit mode, the address check, the
// browser, the three icon sources (the site's own icon, an emoji, an imported picture), and
// saving through the repository. A save takes every value of the form when it is pressed; the
// site's own icon may arrive later, and the form is blanked at the end only if it still belongs
// to that save and the store took it (a refused save leaves the form as it was). `changed()`
// follows every change of state. GUI thread.
class WebsiteEditorModel : public ItemEditorModel {
    Q_OBJECT
public:
    enum class IconSource { favicon, emoji, custom };

    // `saveOwner` outlives the editor (the page may close while a site icon is being fetched):
    // a pending save finishes under it. The repository and the icon service outlive it too.
    WebsiteEditorModel(SavedWebsiteRepositoryProtocol& repository, FaviconServiceProtocol& faviconService,
                       FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow, QObject* saveOwner,
                       QObject* parent = nullptr);

    const QString& websiteURL() const { return m_websiteURL; }
    void setWebsiteURL(const QString& value);
    const QString& websiteName() const { return m_websiteName; }
    void setWebsiteName(const QString& value);
    const QString& selectedBrowser() const { return m_selectedBrowser; }
    void setSelectedBrowser(const QString& value);
    const KnownApps& availableBrowsers() const { return m_availableBrowsers; }
    const std::vector<std::shared_ptr<SavedWebsite>>& savedWebsites() const { return m_savedWebsites; }
    bool isLoadingIcon() const { return m_isLoadingIcon; }
    const std::shared_ptr<SavedWebsite>& editingWebsite() const { return m_editingWebsite; }
    bool isEditing() const { return m_editingWebsite != nullptr; }
    bool useFavicon() const { return m_useFavicon; }
    bool useEmoji() const { return m_useEmoji; }
    IconSource iconSource() const;
    bool isFormOpen() const { return m_showAddForm || m_editingWebsite; }
    const QString& emojiText() const { return m_emojiText; }
    void setEmojiText(const QString& value);
    const std::optional<QString>& emojiError() const { return m_emojiError; }
    const std::optional<QString>& urlError() const { return m_urlError; }
    // The colour the emoji is drawn in (the palette's text colour).
    void setEmojiColor(const QColor& color) { m_emojiColor = color; }

    // "System Default" first, then the installed browsers by code point of their names.
    std::vector<PickerEntry> browserPickerEntries() const;

    // The installed browsers and the saved sites, read again every time the page appears.
    void loadBrowsersAndWebsites(const KnownApps& installedBrowsers);
    void reloadWebsites();
    void startNewWebsite();
    void loadWebsiteForEdit(const std::shared_ptr<SavedWebsite>& website);
    void deleteWebsite(const std::shared_ptr<SavedWebsite>& website);
    void resetForm();
    bool isSaveDisabled() const;
    void saveWebsite();

    void selectFavicon();
    void selectCustomImage();
    void selectEmoji();

    static QString iconTypeName(IconSource source);

signals:
    // The list of saved sites was read again (it may hold the same records with new values).
    void websitesChanged();

private:
    // Everything a save needs, taken when the button is pressed.
    struct PendingSave {
        QString name;
        QString address;
        std::optional<QString> browser;
        IconSource source = IconSource::favicon;
        std::optional<QString> emojiText; // set for the emoji source
        std::optional<QByteArray> chosenIcon; // the picture the source gives without a fetch
        bool fetch = false; // the site's own icon is fetched
        std::optional<QUuid> editedId; // absent for a new site
        std::uint64_t formGeneration = 0;
        std::uint64_t serial = 0;
    };

    void checkWebsiteURL();
    void finishSave(const PendingSave& save, std::optional<QByteArray> icon);
    // Ends this form: its fields blanked, any pending save no longer its own.
    void blankForm();

    SavedWebsiteRepositoryProtocol& m_repository;
    FaviconServiceProtocol& m_faviconService;
    QObject* m_saveOwner = nullptr;
    QColor m_emojiColor = Qt::black;

    QString m_websiteURL;
    QString m_websiteName;
    QString m_selectedBrowser;
    KnownApps m_availableBrowsers;
    std::vector<std::shared_ptr<SavedWebsite>> m_savedWebsites;
    bool m_isLoadingIcon = false;
    std::shared_ptr<SavedWebsite> m_editingWebsite;
    bool m_useFavicon = true;
    bool m_useEmoji = false;
    QString m_emojiText;
    std::optional<QString> m_emojiError;
    std::optional<QString> m_urlError;
    // Changes whenever the form is blanked or filled for another site.
    std::uint64_t m_formGeneration = 0;
    // Which save shows the spinner (0: none).
    std::uint64_t m_saveSerial = 0;
    std::uint64_t m_loadingSave = 0;
};

} // namespace quorbi
