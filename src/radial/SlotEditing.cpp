/*
 * Turns drops, launch-key changes, removals and reorders into writes of shortcut objects. Each
 * item handler packs its payload into one ItemDrop, which dropItem applies, so the kinds differ
 * only in log texts, targets and tracing. Apart from a removal, which is handed its shortcut, the
 * edits look theirs up in the loaded content. They change that object, save it, and emit
 * slotsSaved after the last write, so that the reload sees the whole edit. Launch-key edits then
 * tell the rest of the program. Edit mode and the long press are separate state, behind setters
 * that signal only real changes.
 */
#include "radial/SlotEditing.h"

#include "model/ProgramNotifications.h"
#include "model/ShortcutRepositoryProtocol.h"
#include "platform/notify/NotificationCenter.h"
#include "radial/RingContent.h"
#include "radial/RunningAppsFilter.h"
#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableFile.h"
#include "shared/drag/DraggableFolder.h"
#include "shared/drag/DraggableKey.h"
#include "shared/drag/DraggableShortcut.h"
#include "shared/drag/DraggableTerminalCommand.h"
#include "shared/drag/DraggableWebsite.h"

#include <algorithm>
#include <tuple>

namespace quorbi {

// The repositories log every failed write under "database", and the ring reads its slots again
// after each change, so a failure leaves it showing what the store holds: the results of those
// writes are dropped on purpose here.

namespace {

// Gives the log lines a word for an unset target, so that it can be told from one set to an empty
// text.
QString textOrNil(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("nil");
}

// The slot as the object holds it at this moment. Once the shortcut has been moved this names the
// new slot, so an edit that needs the old one must take it first.
SlotAddress storedSlot(const Shortcut& shortcut)
{
    return SlotAddress{shortcut.ringIndex(), shortcut.positionInRing()};
}

} // namespace

SlotEditing::SlotEditing(const RingContent& content, const RunningAppsFilter& filter,
                         ShortcutRepositoryProtocol& shortcutRepository, MenuRepositoryProtocol* menuRepository,
                         log::Logger logger)
    : m_content(content)
    , m_filter(filter)
    , m_shortcutRepository(shortcutRepository)
    , m_menuRepository(menuRepository)
    , m_logger(std::move(logger))
{
}

// Entering edit mode twice announces it once, since an unchanged value returns before the signal.
void SlotEditing::setIsEditMode(bool value)
{
    if (m_isEditMode == value)
        return;
    m_isEditMode = value;
    emit isEditModeChanged();
}

// The comparison is exact, so even the smallest step of the progress is signalled.
void SlotEditing::setLongPressProgress(double progress)
{
    if (m_longPressProgress == progress)
        return;
    m_longPressProgress = progress;
    emit longPressProgressChanged();
}

void SlotEditing::setLongPressShortcutId(const std::optional<QUuid>& id)
{
    if (m_longPressShortcutId == id)
        return;
    m_longPressShortcutId = id;
    emit longPressShortcutIdChanged();
}

// Scans the loaded list and takes the first match, so if two shortcuts claim one slot, the earlier
// in the list is edited. A placeholder is a shortcut too and is returned like any other; null
// means that the slot has no stored shortcut at all.
std::shared_ptr<Shortcut> SlotEditing::occupant(std::int64_t ringIndex, std::int64_t position) const
{
    for (const auto& shortcut : m_content.shortcuts()) {
        if (shortcut->ringIndex() == ringIndex && shortcut->positionInRing() == position)
            return shortcut;
    }
    return nullptr;
}

// The menu of the first loaded ring with this index. A placeholder for an index without a ring
// therefore gets no menu.
std::optional<QUuid> SlotEditing::ringMenuId(std::int64_t ringIndex) const
{
    for (const auto& ring : m_content.rings()) {
        if (ring->index() == ringIndex)
            return ring->menuId();
    }
    return std::nullopt;
}

// Makes a shortcut with a fresh id and sets neither name nor targets, which is how
// handleLaunchKeyDrop recognises a placeholder. It belongs to the menu of the ring it lies in,
// whereas a shortcut created by dropItem joins the active menu. Nothing is saved here; the caller
// does that.
std::shared_ptr<Shortcut> SlotEditing::makePlaceholder(SlotAddress slot) const
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.ringIndex = slot.ringIndex;
    values.positionInRing = slot.positionInRing;
    values.isSystemAction = false;
    values.menuId = ringMenuId(slot.ringIndex);
    return Shortcut::create(values);
}

void SlotEditing::enterEditMode()
{
    // The mode changes first, so a directly connected listener of isEditModeChanged still reads
    // the old long-press values. Their own signals follow.
    setIsEditMode(true);
    setLongPressProgress(0.0);
    setLongPressShortcutId(std::nullopt);
}

void SlotEditing::exitEditMode()
{
    setIsEditMode(false);
    setLongPressProgress(0.0);
    setLongPressShortcutId(std::nullopt);
}

// The common path of the item drops. With the filter on it returns before anything is logged,
// written or signalled.
void SlotEditing::dropItem(const ItemDrop& drop, std::int64_t ringIndex, std::int64_t position)
{
    if (!m_filter.admitsSlotEdit())
        return;
    // The handling message is a format string: it must take one text and two integers, in this
    // order. The other three messages are logged without arguments.
    m_logger.info(drop.handlingMessage, drop.name, ringIndex, position);

    // Overwriting in place touches only name, targets and icon. The shortcut keeps its id, slot
    // and menu, and also its launch key, which then stands for the new item.
    if (const std::shared_ptr<Shortcut> existing = occupant(ringIndex, position)) {
        m_logger.info(drop.updatingMessage);
        existing->setName(drop.name);
        applyTargets(*existing, drop.targets);
        existing->setIconData(drop.iconData);
        if (drop.trace == DropTrace::folder) {
            m_logger.info("📁 Updated shortcut properties - folderPath is now: %s", textOrNil(existing->folderPath()));
            m_logger.info("📁 About to save shortcut...");
        } else if (drop.trace == DropTrace::website) {
            m_logger.info("🌐 Updated shortcut properties - websiteURL is now: %s", textOrNil(existing->websiteURL()));
            m_logger.info("🌐 About to save shortcut...");
        }
        std::ignore = m_shortcutRepository.save(existing);
        if (drop.trace == DropTrace::folder)
            m_logger.info("📁 Save completed, calling loadData...");
        else if (drop.trace == DropTrace::website)
            m_logger.info("🌐 Save completed, calling loadData...");
    } else {
        m_logger.info(drop.creatingMessage);
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = drop.name;
        values.iconData = drop.iconData;
        values.ringIndex = ringIndex;
        values.positionInRing = position;
        values.isSystemAction = false;
        values.menuId = MenuContentSelection::activeMenuId(m_menuRepository);
        const std::shared_ptr<Shortcut> created = Shortcut::create(values);
        // Goes through the same function as an overwrite, so a target added to DropTargets needs
        // to be written in one place only.
        applyTargets(*created, drop.targets);
        std::ignore = m_shortcutRepository.save(created);
    }

    // Has to follow the save, because the reload happens within this call and the trace below
    // reads its outcome.
    emit slotsSaved();

    if (drop.trace != DropTrace::none) {
        // Looked up afresh, since the reload may have put a different object in the slot. The
        // trace thus shows what came back from the store, not what was set above.
        if (const std::shared_ptr<Shortcut> after = occupant(ringIndex, position)) {
            if (drop.trace == DropTrace::folder) {
                m_logger.info("📁 After loadData - shortcut folderPath: %s", textOrNil(after->folderPath()));
                m_logger.info("📁 After loadData - shortcut isFolder: %{bool}d", after->folderPath().has_value());
            } else {
                m_logger.info("🌐 After loadData - shortcut websiteURL: %s", textOrNil(after->websiteURL()));
                m_logger.info("🌐 After loadData - shortcut isWebsite: %{bool}d", after->websiteURL().has_value());
            }
        }
    }
    m_logger.info(drop.completedMessage);
}

// Writes all eight targets, the empty ones included, so that no trace of the previous item
// survives. When an app is dropped on a web-site slot, bundleIdentifier and appPath are filled
// while websiteURL and preferredBrowser become empty; skipping empty values would leave a slot
// with two targets.
void SlotEditing::applyTargets(Shortcut& shortcut, const DropTargets& targets)
{
    shortcut.setBundleIdentifier(targets.bundleIdentifier);
    shortcut.setAppPath(targets.appPath);
    shortcut.setFolderPath(targets.folderPath);
    shortcut.setFilePath(targets.filePath);
    shortcut.setWebsiteURL(targets.websiteURL);
    shortcut.setPreferredBrowser(targets.preferredBrowser);
    shortcut.setTerminalCommand(targets.terminalCommand);
    shortcut.setTerminalApp(targets.terminalApp);
}

void SlotEditing::handleAppDrop(const DraggableApp& app, std::int64_t ringIndex, std::int64_t position)
{
    // The members are filled by position: handling, updating, creating and completed message, then
    // trace, name, icon and targets. The four messages share one type, so swapping two of them
    // still compiles.
    ItemDrop drop{"Handling app drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position",
                  "Creating new shortcut",
                  "App drop completed successfully",
                  DropTrace::none,
                  app.name(),
                  app.iconData(),
                  {}};
    drop.targets.bundleIdentifier = app.bundleIdentifier();
    drop.targets.appPath = app.appPath();
    dropItem(drop, ringIndex, position);
}

void SlotEditing::handleFolderDrop(const DraggableFolder& folder, std::int64_t ringIndex, std::int64_t position)
{
    ItemDrop drop{"Handling folder drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with folder",
                  "Creating new folder shortcut",
                  "Folder drop completed successfully",
                  DropTrace::folder,
                  folder.name(),
                  folder.iconData(),
                  {}};
    drop.targets.folderPath = folder.path();
    dropItem(drop, ringIndex, position);
}

void SlotEditing::handleWebsiteDrop(const DraggableWebsite& website, std::int64_t ringIndex, std::int64_t position)
{
    ItemDrop drop{"Handling website drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with website",
                  "Creating new website shortcut",
                  "Website drop completed successfully",
                  DropTrace::website,
                  website.name(),
                  website.iconData(),
                  {}};
    drop.targets.websiteURL = website.websiteURL();
    // The browser is stored with the address, and a later drop of another kind clears both.
    drop.targets.preferredBrowser = website.preferredBrowser();
    dropItem(drop, ringIndex, position);
}

void SlotEditing::handleFileDrop(const DraggableFile& file, std::int64_t ringIndex, std::int64_t position)
{
    ItemDrop drop{"Handling file drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with file",
                  "Creating new file shortcut",
                  "File drop completed successfully",
                  DropTrace::none,
                  file.name(),
                  file.iconData(),
                  {}};
    // Only filePath is set. On a slot that held a folder, folderPath is cleared along with the
    // rest.
    drop.targets.filePath = file.path();
    dropItem(drop, ringIndex, position);
}

void SlotEditing::handleTerminalCommandDrop(const DraggableTerminalCommand& command, std::int64_t ringIndex,
                                            std::int64_t position)
{
    ItemDrop drop{"Handling terminal command drop: %s to ring %ld, position %ld",
                  "Updating existing shortcut at position with terminal command",
                  "Creating new terminal command shortcut",
                  "Terminal command drop completed successfully",
                  DropTrace::none,
                  command.name(),
                  command.iconData(),
                  {}};
    drop.targets.terminalCommand = command.command();
    // Command and terminal are replaced together, so a new command does not inherit the terminal
    // of the one before it.
    drop.targets.terminalApp = command.terminalApp();
    dropItem(drop, ringIndex, position);
}

// Changes nothing but the key of an occupied slot; name, icon and targets stay. A refused drop
// returns before the save and the signals.
void SlotEditing::handleLaunchKeyDrop(const DraggableKey& key, std::int64_t ringIndex, std::int64_t position)
{
    if (!m_filter.admitsSlotEdit())
        return;
    m_logger.info("Handling launch-key drop: %s to ring %ld, position %ld", key.key(), ringIndex, position);
    const std::shared_ptr<Shortcut> target = occupant(ringIndex, position);
    if (!target) {
        m_logger.info("Ignoring launch-key drop on empty slot");
        return;
    }
    // No flag marks a placeholder, so it is told by its content: no name and none of these five
    // targets. An unnamed shortcut with a folderPath, for instance, is not one and takes the key.
    const bool emptyPlaceholder = target->name().isEmpty() && !target->bundleIdentifier() && !target->folderPath()
        && !target->filePath() && !target->websiteURL() && !target->terminalCommand();
    if (emptyPlaceholder) {
        m_logger.info("Ignoring launch-key drop on empty placeholder shortcut");
        return;
    }
    target->setHotkey(key.key());
    std::ignore = m_shortcutRepository.save(target);
    // The reload comes before the wider announcement, so whoever hears of the new key finds the
    // slots already read again.
    emit slotsSaved();
    announceLaunchKeyChange();
    m_logger.info("Launch-key drop completed successfully");
}

void SlotEditing::removeLaunchKey(std::int64_t ringIndex, std::int64_t position)
{
    // Allowed with the filter on: a keyed slot then shows its own stored shortcut.
    const std::shared_ptr<Shortcut> target = occupant(ringIndex, position);
    // A slot without a key ends here, which spares a write, a reload and a program-wide
    // notification that would carry no change.
    if (!target || !target->hotkey())
        return;
    target->setHotkey(std::nullopt);
    std::ignore = m_shortcutRepository.save(target);
    emit slotsSaved();
    announceLaunchKeyChange();
    m_logger.info("Removed launch key from shortcut at ring %ld, position %ld", ringIndex, position);
}

// Shared by giving and taking a key. Call it after slotsSaved; it neither saves nor reloads.
void SlotEditing::announceLaunchKeyChange()
{
    notify::NotificationCenter::shared().post(ProgramNotifications::shortcutsChanged);
    emit launchKeysChanged();
}

void SlotEditing::removeShortcut(std::shared_ptr<Shortcut> shortcut)
{
    if (!shortcut || !m_filter.admitsSlotEdit())
        return;
    // Built from the slot the shortcut itself names, while that is still at hand. The old shortcut
    // is removed before the placeholder is saved, so that the two do not share the slot in the
    // store between the writes.
    const std::shared_ptr<Shortcut> placeholder = makePlaceholder(storedSlot(*shortcut));
    std::ignore = m_shortcutRepository.remove(shortcut);
    std::ignore = m_shortcutRepository.save(placeholder);
    emit slotsSaved();
}

// ---- Reordering ----

void SlotEditing::reorderShortcut(const DraggableShortcut& payload, std::int64_t targetRingIndex,
                                  std::int64_t targetPosition)
{
    if (!m_filter.admitsSlotEdit())
        return;
    // The payload's own ring and position are used for this log line only. The slot moved from is
    // read from the loaded shortcut below, so a payload that has gone stale since the drag began
    // still moves the right one.
    m_logger.info("Reordering shortcut '%s' from ring %ld/pos %ld to ring %ld/pos %ld", payload.name(),
                  payload.currentRingIndex(), payload.currentPositionInRing(), targetRingIndex, targetPosition);
    const ShortcutList& shortcuts = m_content.shortcuts();
    const auto found = std::find_if(shortcuts.begin(), shortcuts.end(), [&](const std::shared_ptr<Shortcut>& s) {
        return s->id() == payload.shortcutId();
    });
    // An id that is no longer loaded, as after a removal during the drag, changes nothing.
    if (found == shortcuts.end()) {
        m_logger.error("Could not find shortcut with ID %s",
                       payload.shortcutId().toString(QUuid::WithoutBraces).toUpper());
        return;
    }
    const std::shared_ptr<Shortcut> source = *found;
    const SlotAddress from = storedSlot(*source);
    // Without this return, occupant would find a shortcut in the target slot that is normally the
    // source itself, and swap it with itself.
    if (from == SlotAddress{targetRingIndex, targetPosition}) {
        m_logger.info("Shortcut dropped on same position, no changes needed");
        return;
    }
    if (const std::shared_ptr<Shortcut> other = occupant(targetRingIndex, targetPosition)) {
        m_logger.info("Swapping with existing shortcut '%s'", other->name());
        // Both addresses are copied before either shortcut moves. With the source at ring 0,
        // position 2 and the other at ring 1, position 5, the other is saved at 0/2 and the source
        // at 1/5. Read after the other had moved, its address would send the source back to 0/2.
        const SlotAddress to = storedSlot(*other);
        other->setRingIndex(from.ringIndex);
        other->setPositionInRing(from.positionInRing);
        std::ignore = m_shortcutRepository.save(other);
        source->setRingIndex(to.ringIndex);
        source->setPositionInRing(to.positionInRing);
        std::ignore = m_shortcutRepository.save(source);
    } else {
        m_logger.info("Moving to empty position");
        // The target holds not even a placeholder here. One is saved at the old slot, under the
        // old ring's menu, so that the source does not leave a gap.
        std::ignore = m_shortcutRepository.save(makePlaceholder(from));
        source->setRingIndex(targetRingIndex);
        source->setPositionInRing(targetPosition);
        std::ignore = m_shortcutRepository.save(source);
    }
    // One signal covers both writes of either branch; a reload between them would show a half-done
    // move.
    emit slotsSaved();
    m_logger.info("Shortcut reorder completed successfully");
}

} // namespace quorbi
