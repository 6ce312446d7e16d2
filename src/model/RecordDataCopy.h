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

namespace quorbi {

// Copies a stored record's values into the plain struct that the configuration document and the
// rescue snapshot carry (shared/config), and back, field by field along the record's attribute
// table: the struct has one field per row, of the same name and type. A new attribute is a row in
// the table and a field in the struct; these copies follow by themselves. The dates are not
// copied; the rules of each carrier (which icon a document keeps, what a restore defaults) are
// its own, on top of these.
class RecordDataCopy {
public:
    static ShortcutData dataOf(const Shortcut& shortcut);
    static RingData dataOf(const Ring& ring);
    static MenuData dataOf(const Menu& menu);
    static SavedWebsiteData dataOf(const SavedWebsite& website);
    static SavedTerminalCommandData dataOf(const SavedTerminalCommand& command);
    static SavedFileData dataOf(const SavedFile& file);

    // What create() makes a new record from.
    static Shortcut::Values valuesOf(const ShortcutData& data);
    static Ring::Values valuesOf(const RingData& data);
    static Menu::Values valuesOf(const MenuData& data);
    static SavedWebsite::Values valuesOf(const SavedWebsiteData& data);
    static SavedTerminalCommand::Values valuesOf(const SavedTerminalCommandData& data);
    static SavedFile::Values valuesOf(const SavedFileData& data);

    // Every attribute but `id` through the record's setters, unconditionally; no date is touched.
    // The identifier names the record and is never written over.
    static void writeOnto(const ShortcutData& data, Shortcut& shortcut);
    static void writeOnto(const RingData& data, Ring& ring);
    static void writeOnto(const MenuData& data, Menu& menu);
    static void writeOnto(const SavedWebsiteData& data, SavedWebsite& website);
    static void writeOnto(const SavedTerminalCommandData& data, SavedTerminalCommand& command);
    static void writeOnto(const SavedFileData& data, SavedFile& file);
};

} // namespace quorbi
