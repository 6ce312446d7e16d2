/*
 * Reads shortcuts from the store's main context in a fixed order and writes changes back through
 * it. The public fetch methods turn a failed read into an empty list, while loadAllShortcuts keeps
 * the error so that deleteAllShortcuts can tell an unreadable store from an empty one. A write
 * first changes the context, then saves it, and a failure is logged and returned. The icon cache
 * is touched only after a successful save.
 */
#include "model/ShortcutRepository.h"

#include "model/MainThread.h"
#include "shared/AppLogger.h"

namespace quorbi {

namespace {

constexpr const char* saveFailed = "⚠️ Error saving shortcut: %s";
constexpr const char* deleteFailed = "⚠️ Error deleting shortcut: %s";
constexpr const char* deleteAllFailed = "⚠️ Error deleting all shortcuts: %s";

} // namespace

ShortcutRepository::ShortcutRepository(store::ModelContext& context, IconDataCacheEvicting& iconCache)
    : m_context(context)
    , m_iconCache(iconCache)
{
}

std::vector<std::shared_ptr<Shortcut>> ShortcutRepository::fetchShortcutsInRing(std::int64_t ringIndex)
{
    assertMainThread();
    store::FetchDescriptor<Shortcut> descriptor;
    // A C++ test on Shortcut objects, unlike the conditions in fetchKeyedShortcuts, which the
    // store tests on rows.
    descriptor.predicate = [ringIndex](const Shortcut& shortcut) { return shortcut.ringIndex() == ringIndex; };
    descriptor.sortBy = {{QStringLiteral("positionInRing"), store::SortOrder::Forward}};
    auto shortcuts = m_context.fetch<Shortcut>(descriptor);
    return shortcuts ? std::move(shortcuts).value() : std::vector<std::shared_ptr<Shortcut>>();
}

store::StoreResult<std::vector<std::shared_ptr<Shortcut>>> ShortcutRepository::loadAllShortcuts()
{
    assertMainThread();
    store::FetchDescriptor<Shortcut> descriptor;
    descriptor.sortBy = {{QStringLiteral("ringIndex"), store::SortOrder::Forward},
                         {QStringLiteral("positionInRing"), store::SortOrder::Forward}};
    return m_context.fetch<Shortcut>(descriptor);
}

std::vector<std::shared_ptr<Shortcut>> ShortcutRepository::fetchAllShortcuts()
{
    // The main-thread check happens inside loadAllShortcuts, as it does for deleteAllShortcuts.
    auto shortcuts = loadAllShortcuts();
    return shortcuts ? std::move(shortcuts).value() : std::vector<std::shared_ptr<Shortcut>>();
}

std::vector<std::shared_ptr<Shortcut>> ShortcutRepository::fetchKeyedShortcuts(const std::optional<QUuid>& menuId)
{
    assertMainThread();
    // What isKeyedIn asks, as conditions the store tests on the rows: a menu's keyed shortcuts
    // are a few of the store's many, and only those are read and made into records.
    store::FetchDescriptor<Shortcut> descriptor;
    descriptor.conditions = {store::AttributeCondition::hasValue(QStringLiteral("hotkey"))};
    // The monostate stands for "no value": asked for menu A, rows of A and rows without a menu
    // pass, while rows of menu B do not. Keep this in step with isKeyedIn, which states the same
    // rule for records.
    if (menuId)
        descriptor.conditions.push_back(
            store::AttributeCondition::isOneOf(QStringLiteral("menuId"), {*menuId, std::monostate{}}));
    descriptor.sortBy = {{QStringLiteral("ringIndex"), store::SortOrder::Forward},
                         {QStringLiteral("positionInRing"), store::SortOrder::Forward}};
    auto shortcuts = m_context.fetch<Shortcut>(descriptor);
    return shortcuts ? std::move(shortcuts).value() : std::vector<std::shared_ptr<Shortcut>>();
}

store::StoreResult<void> ShortcutRepository::save(const std::shared_ptr<Shortcut>& shortcut)
{
    assertMainThread();
    // A null shortcut counts as success, and other pending changes of the context are not saved
    // either.
    if (!shortcut)
        return store::StoreResult<void>::success();
    // A record that already has a context skips the insert, and its edits go out with the save
    // below. A refused insert returns before that save, so this call writes nothing.
    if (!shortcut->context() && !m_context.insert(shortcut)) {
        const store::StoreError refused{store::StoreError::Kind::SaveFailed,
                                        QStringLiteral("The shortcut cannot be added to this store")};
        AppLogger::database().error(saveFailed, refused.localizedDescription());
        return refused;
    }
    auto saved = m_context.save();
    if (!saved) {
        AppLogger::database().error(saveFailed, saved.error().localizedDescription());
        return saved;
    }
    // A failed save has returned by now and left the cached icon alone. A shortcut without a
    // bundle identifier evicts nothing.
    if (const auto bundleIdentifier = shortcut->bundleIdentifier())
        m_iconCache.evictApplicationIcon(*bundleIdentifier);
    return saved;
}

store::StoreResult<void> ShortcutRepository::remove(const std::shared_ptr<Shortcut>& shortcut)
{
    assertMainThread();
    m_context.remove(shortcut);
    auto saved = m_context.save();
    if (!saved)
        AppLogger::database().error(deleteFailed, saved.error().localizedDescription());
    return saved;
}

store::StoreResult<void> ShortcutRepository::deleteAllShortcuts()
{
    auto shortcuts = loadAllShortcuts();
    if (!shortcuts) {
        // Nothing could be listed, so nothing was deleted: that is a failure, not an empty store.
        AppLogger::database().error(deleteAllFailed, shortcuts.error().localizedDescription());
        return shortcuts.error();
    }
    // All removals are gathered before the single save, so a failure is logged once and not per
    // shortcut. An empty list still reaches the save.
    for (const auto& shortcut : shortcuts.value())
        m_context.remove(shortcut);
    auto saved = m_context.save();
    if (!saved)
        AppLogger::database().error(deleteAllFailed, saved.error().localizedDescription());
    return saved;
}

} // namespace quorbi
