#pragma once

#include "model/Shortcut.h"
#include "platform/log/Logger.h"
#include "radial/MenuContentSelection.h"
#include "radial/SlotAddress.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

class DraggableApp;
class DraggableFile;
class DraggableFolder;
class DraggableKey;
class DraggableShortcut;
class DraggableTerminalCommand;
class DraggableWebsite;
class MenuRepositoryProtocol;
class RingContent;
class RunningAppsFilter;
class ShortcutRepositoryProtocol;

// Edit mode and the edits of single slots: items dropped on a slot, launch keys given and taken,
// a slot cleared, a shortcut moved to another slot. Every edit is written through the shortcut
// repository at once and announced with slotsSaved, on which the model reloads before the edit
// goes on. The slots are edited only while the running-apps filter is off (taking a launch key
// away aside), and always as the content last loaded them.
class SlotEditing : public QObject {
    Q_OBJECT

public:
    // `menuRepository` may be null. Everything given must outlive the editing.
    SlotEditing(const RingContent& content, const RunningAppsFilter& filter,
                ShortcutRepositoryProtocol& shortcutRepository, MenuRepositoryProtocol* menuRepository,
                log::Logger logger);

    bool isEditMode() const { return m_isEditMode; }
    double longPressProgress() const { return m_longPressProgress; }
    const std::optional<QUuid>& longPressShortcutId() const { return m_longPressShortcutId; }
    // Written by the views while a press is held on a slot.
    void setLongPressProgress(double progress);
    void setLongPressShortcutId(const std::optional<QUuid>& id);

    void enterEditMode();
    // Leaves edit mode; the long press starts over.
    void exitEditMode();

    // Fill the slot (ringIndex, position) with a dragged item: its stored occupant is
    // overwritten in place, else a new shortcut of the active menu is made.
    void handleAppDrop(const DraggableApp& app, std::int64_t ringIndex, std::int64_t position);
    void handleFolderDrop(const DraggableFolder& folder, std::int64_t ringIndex, std::int64_t position);
    void handleWebsiteDrop(const DraggableWebsite& website, std::int64_t ringIndex, std::int64_t position);
    void handleFileDrop(const DraggableFile& file, std::int64_t ringIndex, std::int64_t position);
    void handleTerminalCommandDrop(const DraggableTerminalCommand& command, std::int64_t ringIndex,
                                   std::int64_t position);
    // Gives the slot's occupant the launch key; ignored on an empty slot or placeholder.
    void handleLaunchKeyDrop(const DraggableKey& key, std::int64_t ringIndex, std::int64_t position);
    // Takes the launch key from the slot's occupant, also while the filter is on.
    void removeLaunchKey(std::int64_t ringIndex, std::int64_t position);
    // Clears the slot of this shortcut, leaving an empty placeholder there.
    void removeShortcut(std::shared_ptr<Shortcut> shortcut);
    // Swaps the dragged shortcut with the target slot's occupant, or moves it there leaving a
    // placeholder behind.
    void reorderShortcut(const DraggableShortcut& payload, std::int64_t targetRingIndex, std::int64_t targetPosition);

signals:
    void isEditModeChanged();
    void longPressProgressChanged();
    void longPressShortcutIdChanged();
    // Slots were written to the store. The model reloads at once (a direct connection): an edit
    // reads the reloaded slots after it has announced this.
    void slotsSaved();
    // A slot's launch key was given or taken, after the program heard that shortcuts changed.
    void launchKeysChanged();

private:
    // The target attributes an item drop writes; every one it leaves empty is cleared.
    struct DropTargets {
        std::optional<QString> bundleIdentifier;
        std::optional<QString> appPath;
        std::optional<QString> folderPath;
        std::optional<QString> filePath;
        std::optional<QString> websiteURL;
        std::optional<QString> preferredBrowser;
        std::optional<QString> terminalCommand;
        std::optional<QString> terminalApp;
    };
    // Folder and web-site drops trace their target through the save and the reload.
    enum class DropTrace { none, folder, website };
    struct ItemDrop {
        const char* handlingMessage;
        const char* updatingMessage;
        const char* creatingMessage;
        const char* completedMessage;
        DropTrace trace;
        QString name;
        std::optional<QByteArray> iconData;
        DropTargets targets;
    };

    void setIsEditMode(bool value);
    void dropItem(const ItemDrop& drop, std::int64_t ringIndex, std::int64_t position);
    static void applyTargets(Shortcut& shortcut, const DropTargets& targets);
    // The stored shortcut at the slot, or null.
    std::shared_ptr<Shortcut> occupant(std::int64_t ringIndex, std::int64_t position) const;
    std::optional<QUuid> ringMenuId(std::int64_t ringIndex) const;
    std::shared_ptr<Shortcut> makePlaceholder(SlotAddress slot) const;
    void announceLaunchKeyChange();

    const RingContent& m_content;
    const RunningAppsFilter& m_filter;
    ShortcutRepositoryProtocol& m_shortcutRepository;
    MenuRepositoryProtocol* m_menuRepository;
    log::Logger m_logger;

    bool m_isEditMode = false;
    double m_longPressProgress = 0.0;
    std::optional<QUuid> m_longPressShortcutId;
};

} // namespace quorbi
