#include "model/SavedWebsiteRepository.h"

#include "model/MainThread.h"
#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"

namespace quorbi {

SavedWebsiteRepository::SavedWebsiteRepository(store::ModelContext& context,
                                               ShortcutRepositoryProtocol& shortcutRepository)
    : m_context(context)
    , m_shortcutRepository(shortcutRepository)
{
}

std::vector<std::shared_ptr<SavedWebsite>> SavedWebsiteRepository::fetchSavedWebsites()
{
    assertMainThread();
    store::FetchDescriptor<SavedWebsite> descriptor;
    descriptor.sortBy = {{QStringLiteral("createdAt"), store::SortOrder::Forward}};
    auto websites = m_context.fetch<SavedWebsite>(descriptor);
    return websites ? std::move(websites).value() : std::vector<std::shared_ptr<SavedWebsite>>();
}

void SavedWebsiteRepository::saveAfterChange()
{
    if (m_context.save() && onDataChanged)
        onDataChanged();
}

void SavedWebsiteRepository::save(const std::shared_ptr<SavedWebsite>& website)
{
    assertMainThread();
    if (m_context.insert(website))
        saveAfterChange();
}

void SavedWebsiteRepository::remove(const std::shared_ptr<SavedWebsite>& website)
{
    assertMainThread();
    m_context.remove(website);
    saveAfterChange();
}

void SavedWebsiteRepository::updateWebsite(const SavedWebsite& edited)
{
    assertMainThread();
    const QUuid id = edited.id();
    store::FetchDescriptor<SavedWebsite> descriptor;
    descriptor.predicate = [&id](const SavedWebsite& website) { return website.id() == id; };
    auto found = m_context.fetch<SavedWebsite>(descriptor);
    if (!found || found.value().empty())
        return;

    // Read every edited value first: `edited` may be the stored record itself.
    const QString name = edited.name();
    const QString url = edited.url();
    const auto preferredBrowser = edited.preferredBrowser();
    const auto iconData = edited.iconData();
    const auto iconType = edited.iconType();
    const auto emojiText = edited.emojiText();
    const auto& stored = found.value().front();
    stored->setName(name);
    stored->setUrl(url);
    stored->setPreferredBrowser(preferredBrowser);
    stored->setIconData(iconData);
    stored->setIconType(iconType);
    stored->setEmojiText(emojiText);
    if (!m_context.save())
        return;
    syncShortcutsWithWebsite(edited);
    if (onDataChanged)
        onDataChanged();
}

void SavedWebsiteRepository::syncShortcutsWithWebsite(const SavedWebsite& website)
{
    assertMainThread();
    const QString url = website.url();
    const auto iconData = website.iconData();
    std::vector<std::shared_ptr<Shortcut>> matching;
    for (const auto& shortcut : m_shortcutRepository.fetchAllShortcuts()) {
        const auto address = shortcut->websiteURL();
        if (address && *address == url)
            matching.push_back(shortcut);
    }
    if (matching.empty())
        return;
    for (const auto& shortcut : matching) {
        shortcut->setIconData(iconData);
        m_shortcutRepository.save(shortcut);
    }
    notify::NotificationCenter::shared().post(ProgramNotifications::shortcutsChanged);
}

} // namespace quorbi
