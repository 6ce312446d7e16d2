/*
 * Keeps the stored web sites and carries their icons over to matching shortcuts. Listing, saving
 * and deleting go to the shared catalogue, while an update works on the context itself: find by
 * id, remember the old values, write, save, then either undo or pass the icon on. Shortcuts are
 * read and saved through their own repository, and listeners are told after the last of them.
 */
#include "model/SavedWebsiteRepository.h"

#include "model/MainThread.h"
#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "shared/AppLogger.h"

#include <tuple>

namespace quorbi {

namespace {

constexpr const char* saveFailed = "⚠️ Error saving website: %s";
constexpr const char* deleteFailed = "⚠️ Error deleting website: %s";
constexpr const char* updateMissing = "⚠️ Website to update no longer exists: %s";

} // namespace

SavedWebsiteRepository::SavedWebsiteRepository(store::ModelContext& context,
                                               ShortcutRepositoryProtocol& shortcutRepository)
    : m_context(context)
    , m_catalogue(context, {saveFailed, deleteFailed, QStringLiteral("The website cannot be added to this store")})
    , m_shortcutRepository(shortcutRepository)
{
}

std::vector<std::shared_ptr<SavedWebsite>> SavedWebsiteRepository::fetchSavedWebsites()
{
    assertMainThread();
    return m_catalogue.fetchAll();
}

store::StoreResult<void> SavedWebsiteRepository::save(const std::shared_ptr<SavedWebsite>& website)
{
    assertMainThread();
    return m_catalogue.save(website);
}

store::StoreResult<void> SavedWebsiteRepository::remove(const std::shared_ptr<SavedWebsite>& website)
{
    assertMainThread();
    return m_catalogue.remove(website);
}

store::StoreResult<void> SavedWebsiteRepository::updateWebsite(const SavedWebsite& edited)
{
    assertMainThread();
    const QUuid id = edited.id();
    store::FetchDescriptor<SavedWebsite> descriptor;
    // The predicate holds a reference to the local id, so it must not be used after this method
    // returns.
    descriptor.predicate = [&id](const SavedWebsite& website) { return website.id() == id; };
    auto found = m_context.fetch<SavedWebsite>(descriptor);
    if (!found) {
        AppLogger::database().error(saveFailed, found.error().localizedDescription());
        return found.error();
    }
    // A fetch that worked but matched nothing is a separate case from a failed one: it has its own
    // message, and the reason carries the id without braces.
    if (found.value().empty()) {
        const store::StoreError missing{store::StoreError::Kind::NotFound, id.toString(QUuid::WithoutBraces)};
        AppLogger::database().error(updateMissing, missing.localizedDescription());
        return missing;
    }

    // Read every edited value first: `edited` may be the stored record itself.
    const QString name = edited.name();
    const QString url = edited.url();
    const auto preferredBrowser = edited.preferredBrowser();
    const auto iconData = edited.iconData();
    const auto iconType = edited.iconType();
    const auto emojiText = edited.emojiText();
    // Should several records share the id, only the first is changed. This is a reference into
    // `found`, which must stay alive and unmodified until the end of the method.
    const auto& stored = found.value().front();
    // Taken before the first setter runs, or there would be nothing to go back to. The
    // initialisers are positional and must follow the attribute list: name and url are both
    // QString, so swapping them would still compile.
    const auto previous =
        SavedWebsite::Values{stored->id(),       stored->name(),     stored->url(),      stored->preferredBrowser(),
                             stored->iconData(), stored->iconType(), stored->emojiText()};
    stored->setName(name);
    stored->setUrl(url);
    stored->setPreferredBrowser(preferredBrowser);
    stored->setIconData(iconData);
    stored->setIconType(iconType);
    stored->setEmojiText(emojiText);
    auto saved = m_context.save();
    if (!saved) {
        AppLogger::database().error(saveFailed, saved.error().localizedDescription());
        // The record in memory is what every list shows; it must keep what the file holds.
        stored->setName(previous.name);
        stored->setUrl(previous.url);
        stored->setPreferredBrowser(previous.preferredBrowser);
        stored->setIconData(previous.iconData);
        stored->setIconType(previous.iconType);
        stored->setEmojiText(previous.emojiText);
        return saved;
    }
    // Reached only once the new values are stored. Matching uses the new address: after a change
    // from A to B, shortcuts that open B get the icon and those that open A are not touched.
    syncShortcutsWithWebsite(edited);
    return saved;
}

void SavedWebsiteRepository::syncShortcutsWithWebsite(const SavedWebsite& website)
{
    assertMainThread();
    const QString url = website.url();
    const auto iconData = website.iconData();
    std::vector<std::shared_ptr<Shortcut>> matching;
    for (const auto& shortcut : m_shortcutRepository.fetchAllShortcuts()) {
        // A shortcut without an address never matches, even when the web site's url is empty. The
        // comparison is exact, so a differing letter case or a trailing slash is enough to leave a
        // shortcut out.
        const auto address = shortcut->websiteURL();
        if (address && *address == url)
            matching.push_back(shortcut);
    }
    if (matching.empty())
        return;
    for (const auto& shortcut : matching) {
        // A web site without icon data hands on that empty value too, replacing whatever icon data
        // the shortcut had.
        shortcut->setIconData(iconData);
        // The site itself is stored; a shortcut whose save failed was logged and keeps its icon
        // pending for the next save.
        std::ignore = m_shortcutRepository.save(shortcut);
    }
    // Posted once after the loop, so listeners see all the new icons together; it goes out even
    // when some of the saves failed.
    notify::NotificationCenter::shared().post(ProgramNotifications::shortcutsChanged);
}

} // namespace quorbi
