#pragma once

#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedFile.h"
#include "model/SavedTerminalCommand.h"
#include "model/SavedWebsite.h"
#include "model/Shortcut.h"
#include "shared/config/MenuData.h"
#include "shared/config/RingData.h"
#include "shared/config/SavedFileData.h"
#include "shared/config/SavedTerminalCommandData.h"
#include "shared/config/SavedWebsiteData.h"
#include "shared/config/ShortcutData.h"
#include "shared/workspace/WorkspaceIconProvider.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace quorbi {

// Turns stored records into the export records of the configuration document and back: the
// field-by-field copies of RecordDataCopy with the document's own rules on top.
//
// from…: every field copied from the attribute of the same name, dates left out. A shortcut's
// icon is exported only for a web-site shortcut (a `websiteURL`) or else a file shortcut (a
// `filePath`); any text, the empty one too, counts as present there.
//
// apply: writes every field but `id` onto the stored record with the same id, through its
// setters, unconditionally (no value in the export record clears the attribute), then
// refreshes `updatedAt` where the record has one. make…: a new record with the export
// record's id, not inserted anywhere. Nothing here saves; the caller saves.
class ExportRecordConversion {
public:
    static RingData fromRing(const Ring& ring);
    static ShortcutData fromShortcut(const Shortcut& shortcut);
    static SavedWebsiteData fromSavedWebsite(const SavedWebsite& website);
    static MenuData fromMenu(const Menu& menu);
    static SavedTerminalCommandData fromSavedTerminalCommand(const SavedTerminalCommand& command);
    static SavedFileData fromSavedFile(const SavedFile& file);

    static void apply(const RingData& data, Ring& ring);
    static void apply(const MenuData& data, Menu& menu);
    // Touches no date: a saved web site has no `updatedAt`.
    static void apply(const SavedWebsiteData& data, SavedWebsite& website);
    // The icon is resolvedIconData's, never the document's own for anything but a web site.
    static void apply(const ShortcutData& data, Shortcut& shortcut, const WorkspaceIconProvider& icons);
    // Name, path and icon; no date.
    static void apply(const SavedFileData& data, SavedFile& file);

    // A ring without `isAutoCreated` is a user's ring (false); one without `spacing` gets 1.0.
    static std::shared_ptr<Ring> makeRing(const RingData& data);
    static std::shared_ptr<Menu> makeMenu(const MenuData& data);
    static std::shared_ptr<SavedWebsite> makeSavedWebsite(const SavedWebsiteData& data);
    static std::shared_ptr<Shortcut> makeShortcut(const ShortcutData& data, const WorkspaceIconProvider& icons);
    static std::shared_ptr<SavedTerminalCommand> makeSavedTerminalCommand(const SavedTerminalCommandData& data);
    static std::shared_ptr<SavedFile> makeSavedFile(const SavedFileData& data);

    // The icon an imported shortcut gets, by the first target it has: its application by
    // identifier, else by path; else the desktop's icon of its folder, else of its file; else,
    // for a web site, the document's own bytes; else none. An empty identifier names no
    // application, so a web-site shortcut that carries one keeps its icon.
    static std::optional<QByteArray> resolvedIconData(const ShortcutData& data, const WorkspaceIconProvider& icons);
};

} // namespace quorbi
