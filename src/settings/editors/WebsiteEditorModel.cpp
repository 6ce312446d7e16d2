/*
 * Holds the state of the website form and turns it into stored records. Setters, the source
 * selectors and the load and blank steps change the fields and then announce it, while
 * saveWebsite() copies the fields into a PendingSave so that later typing cannot alter it. A save
 * with its picture at hand finishes at once; one that needs the site's own icon waits for the
 * fetch and, if the editor still exists, goes through the same finishSave(). The form generation
 * and the save serial tell a late reply whether the form and the spinner are still its own.
 */
#include "settings/editors/WebsiteEditorModel.h"

#include "model/SavedWebsiteRepositoryProtocol.h"
#include "services/FaviconServiceProtocol.h"
#include "settings/editors/EmojiIcon.h"
#include "settings/editors/WebsiteAddress.h"

#include <QPointer>

#include <tuple>

namespace quorbi {

namespace {

// Writes the site the save describes: a new record, or the edited values onto the stored one.
// The repository has logged any failure it hands back.
store::StoreResult<void> writeWebsite(SavedWebsiteRepositoryProtocol& repository, const QUuid& id, bool isNew,
                                      const QString& name, const QString& address,
                                      const std::optional<QString>& browser, std::optional<QByteArray> icon,
                                      const QString& iconType, const std::optional<QString>& emojiText)
{
    // For a new site the passed id is ignored and a fresh one made, so callers may hand in a null
    // QUuid. An edit keeps its id, which is how the update finds the stored record.
    auto record = SavedWebsite::create(
        {isNew ? QUuid::createUuid() : id, name, address, browser, std::move(icon), iconType, emojiText});
    if (isNew)
        return repository.save(record);
    return repository.updateWebsite(*record);
}

} // namespace

WebsiteEditorModel::WebsiteEditorModel(SavedWebsiteRepositoryProtocol& repository,
                                       FaviconServiceProtocol& faviconService, FileDialogs& fileDialogs,
                                       std::function<QWidget*()> settingsWindow, QObject* saveOwner, QObject* parent)
    : ItemEditorModel(fileDialogs, std::move(settingsWindow), QStringLiteral("Choose an image for this website icon"),
                      parent)
    , m_repository(repository)
    , m_faviconService(faviconService)
    , m_saveOwner(saveOwner ? saveOwner : this)
{
}

WebsiteEditorModel::IconSource WebsiteEditorModel::iconSource() const
{
    // Two flags encode three sources: the favicon flag wins, then the emoji flag, and both false
    // means a custom picture.
    if (m_useFavicon)
        return IconSource::favicon;
    return m_useEmoji ? IconSource::emoji : IconSource::custom;
}

QString WebsiteEditorModel::iconTypeName(IconSource source)
{
    switch (source) {
    case IconSource::favicon:
        return QStringLiteral("favicon");
    case IconSource::emoji:
        return QStringLiteral("emoji");
    case IconSource::custom:
        return QStringLiteral("custom");
    }
    return QStringLiteral("favicon");
}

void WebsiteEditorModel::setWebsiteURL(const QString& value)
{
    m_websiteURL = value;
    checkWebsiteURL();
    emit changed();
}

void WebsiteEditorModel::checkWebsiteURL()
{
    // Cleared first, so an empty field shows no error. isSaveDisabled() tests for emptiness
    // separately, so saving is still blocked.
    m_urlError.reset();
    if (!m_websiteURL.isEmpty())
        m_urlError = WebsiteAddress::check(m_websiteURL);
}

void WebsiteEditorModel::setWebsiteName(const QString& value)
{
    m_websiteName = value;
    emit changed();
}

void WebsiteEditorModel::setSelectedBrowser(const QString& value)
{
    m_selectedBrowser = value;
    emit changed();
}

void WebsiteEditorModel::setEmojiText(const QString& value)
{
    m_emojiText = value;
    // The text is kept even when it is refused, so the message stands beside what was typed;
    // isSaveDisabled() then blocks the save.
    m_emojiError = EmojiIcon::validateEmoji(value);
    emit changed();
}

std::vector<WebsiteEditorModel::PickerEntry> WebsiteEditorModel::browserPickerEntries() const
{
    return pickerEntries(m_availableBrowsers, QStringLiteral("System Default"));
}

void WebsiteEditorModel::loadBrowsersAndWebsites(const KnownApps& installedBrowsers)
{
    m_availableBrowsers = installedBrowsers;
    // The member is replaced before either signal goes out, because listeners read savedWebsites()
    // from their slots.
    m_savedWebsites = m_repository.fetchSavedWebsites();
    emit websitesChanged();
    emit changed();
}

void WebsiteEditorModel::reloadWebsites()
{
    m_savedWebsites = m_repository.fetchSavedWebsites();
    emit websitesChanged();
    emit changed();
}

void WebsiteEditorModel::startNewWebsite()
{
    // Only opens the form. The fields stay as they stand, which is blank after construction or
    // blankForm().
    m_showAddForm = true;
    emit changed();
}

void WebsiteEditorModel::loadWebsiteForEdit(const std::shared_ptr<SavedWebsite>& website)
{
    if (!website)
        return;
    // Detaches any pending save from the form. If Save was pressed at generation 4 and this makes
    // it 5, the late reply sees 4 against 5 and leaves the newly filled fields alone.
    ++m_formGeneration;
    m_editingWebsite = website;
    m_websiteURL = website->url();
    m_websiteName = website->name();
    m_selectedBrowser = website->preferredBrowser().value_or(QString());
    // A record without an icon type counts as favicon, and an unknown type name ends in the same
    // last branch below.
    const QString type = website->iconType().value_or(QStringLiteral("favicon"));
    if (type == QStringLiteral("emoji")) {
        m_useFavicon = false;
        m_useEmoji = true;
        m_emojiText = website->emojiText().value_or(QString());
    } else if (type == QStringLiteral("custom")) {
        m_useFavicon = false;
        m_useEmoji = false;
        m_emojiText.clear();
    } else {
        m_useFavicon = true;
        m_useEmoji = false;
        m_emojiText.clear();
    }
    // Only a custom picture enters the form. For the other sources the stored bytes stay on the
    // record, where saveWebsite() reads them when it needs them.
    setCustomImage(type == QStringLiteral("custom") ? website->iconData() : std::nullopt);
    m_emojiError.reset();
    m_urlError.reset();
    m_showAddForm = true;
    // The filled fields are checked as any change of them is.
    checkWebsiteURL();
    m_emojiError = EmojiIcon::validateEmoji(m_emojiText);
    emit changed();
}

void WebsiteEditorModel::deleteWebsite(const std::shared_ptr<SavedWebsite>& website)
{
    // A failed delete was logged by the repository; the list read again still shows the site.
    if (website)
        std::ignore = m_repository.remove(website);
    reloadWebsites();
}

void WebsiteEditorModel::blankForm()
{
    // A save still waiting for its icon is not cancelled by this; it writes its record but no
    // longer blanks the form.
    ++m_formGeneration;
    m_websiteURL.clear();
    m_websiteName.clear();
    m_selectedBrowser.clear();
    m_editingWebsite.reset();
    m_isLoadingIcon = false;
    // Serials start at 1, so 0 matches no save and a late reply cannot touch the spinner of a
    // newer one.
    m_loadingSave = 0;
    m_useFavicon = true;
    m_useEmoji = false;
    m_emojiText.clear();
    m_emojiError.reset();
    m_urlError.reset();
    closeSharedForm();
}

void WebsiteEditorModel::resetForm()
{
    blankForm();
    emit changed();
}

bool WebsiteEditorModel::isSaveDisabled() const
{
    if (m_websiteURL.isEmpty() || m_urlError || m_isLoadingIcon)
        return true;
    // The custom source has nothing to store until a picture has been imported.
    if (!m_useFavicon && !m_useEmoji && !customImageData())
        return true;
    return m_useEmoji && (m_emojiText.isEmpty() || m_emojiError);
}

void WebsiteEditorModel::saveWebsite()
{
    // Also stops a second press while an icon is being fetched, since m_isLoadingIcon disables
    // saving.
    if (m_websiteURL.isEmpty() || isSaveDisabled())
        return;

    PendingSave save;
    // The completed address is what gets stored, so the automatic name and the comparison with the
    // stored address both use it rather than the typed text.
    save.address = WebsiteAddress::completed(m_websiteURL);
    save.name = m_websiteName.isEmpty() ? WebsiteAddress::nameFromAddress(save.address) : m_websiteName;
    save.browser = m_selectedBrowser.isEmpty() ? std::nullopt : std::optional<QString>(m_selectedBrowser);
    save.source = iconSource();
    save.formGeneration = m_formGeneration;
    save.serial = ++m_saveSerial;
    const bool isNew = !m_editingWebsite;
    std::optional<QByteArray> storedIcon;
    bool addressChanged = true;
    if (!isNew) {
        save.editedId = m_editingWebsite->id();
        storedIcon = m_editingWebsite->iconData();
        addressChanged = m_editingWebsite->url() != save.address;
    }
    // What stands in when the chosen source gives nothing new: the stored picture of an edited
    // site, the globe for a new one.
    const auto fallback = [&]() { return isNew ? m_faviconService.fallbackIcon() : storedIcon; };

    switch (save.source) {
    case IconSource::favicon:
        // A new site always fetches, as addressChanged starts true. An edit that changes only the
        // name, say, reuses the stored bytes and needs no fetch.
        save.fetch = addressChanged;
        if (!save.fetch)
            save.chosenIcon = storedIcon;
        break;
    case IconSource::emoji:
        save.emojiText = m_emojiText;
        if (!m_emojiText.isEmpty() && !m_emojiError)
            save.chosenIcon = EmojiIcon::renderEmojiIcon(m_emojiText, m_emojiColor);
        else
            save.chosenIcon = fallback();
        break;
    case IconSource::custom:
        save.chosenIcon = customImageData() ? customImageData() : fallback();
        break;
    }

    if (!save.fetch) {
        finishSave(save, save.chosenIcon);
        return;
    }

    // Set before the fetch starts, so that a reply, however early, finds the spinner marked as its
    // own and can clear it.
    m_isLoadingIcon = true;
    m_loadingSave = save.serial;
    emit changed();
    // The save outlives this editor: the page may be closed before the icon arrives, and what
    // the user asked to store is stored all the same.
    QPointer<WebsiteEditorModel> self(this);
    // Captured as plain pointers because members cannot be reached through an editor that is gone;
    // both objects outlive it. The save itself is captured by value.
    SavedWebsiteRepositoryProtocol* repository = &m_repository;
    FaviconServiceProtocol* favicons = &m_faviconService;
    m_faviconService.fetchFavicon(
        save.address, m_saveOwner, [self, repository, favicons, save](std::optional<QByteArray> icon) {
            // This holds for an edit too: a fetch happens there only when the address changed, so
            // the stored picture belongs to the old address.
            if (!icon)
                icon = favicons->fallbackIcon();
            if (self) {
                self->finishSave(save, std::move(icon));
                return;
            }
            // No form is left to keep for another try; a failure was logged by the repository.
            std::ignore =
                writeWebsite(*repository, save.editedId.value_or(QUuid()), !save.editedId, save.name, save.address,
                             save.browser, std::move(icon), iconTypeName(save.source), save.emojiText);
        });
}

void WebsiteEditorModel::finishSave(const PendingSave& save, std::optional<QByteArray> icon)
{
    const auto written =
        writeWebsite(m_repository, save.editedId.value_or(QUuid()), !save.editedId, save.name, save.address,
                     save.browser, std::move(icon), iconTypeName(save.source), save.emojiText);
    // Read again whether or not the write succeeded, so the list shows what the store really
    // holds.
    m_savedWebsites = m_repository.fetchSavedWebsites();
    emit websitesChanged();
    // A save the store refused keeps the form with what the user typed, to try again; the
    // repository logged why. A site deleted meanwhile has nothing left to save into: its form
    // closes as after a save.
    const bool refused = !written && written.error().kind != store::StoreError::Kind::NotFound;
    // Suppose save 1 is pending, the form is cancelled and save 2 starts fetching. Reply 1 finds
    // another generation and m_loadingSave at 2, so it changes neither the fields nor the spinner.
    if (save.formGeneration == m_formGeneration && !refused) {
        blankForm();
    } else if (m_loadingSave == save.serial) {
        // The form keeps its fields (it was refused, or it now holds another site); only the
        // spinner was this save's.
        m_isLoadingIcon = false;
        m_loadingSave = 0;
    }
    emit changed();
}

void WebsiteEditorModel::selectFavicon()
{
    m_useFavicon = true;
    m_useEmoji = false;
    // An imported picture does not survive a change of source; coming back to the custom source
    // means choosing it again.
    setCustomImage(std::nullopt);
    m_emojiError.reset();
    m_emojiText.clear();
    emit changed();
}

void WebsiteEditorModel::selectCustomImage()
{
    m_useFavicon = false;
    m_useEmoji = false;
    m_emojiText.clear();
    m_emojiError.reset();
    emit changed();
}

void WebsiteEditorModel::selectEmoji()
{
    m_useFavicon = false;
    m_useEmoji = true;
    setCustomImage(std::nullopt);
    emit changed();
}

} // namespace quorbi
