/*
 * Converts between stored records and export records by laying the document's rules over the plain
 * copies of RecordDataCopy. The apply() overloads write onto an existing record, while the make
 * functions fill a Values struct and pass it to create(). Shortcuts need the most care: export
 * drops some icons, and both import paths choose the icon through resolvedIconData(), so the two
 * agree.
 */
#include "model/ExportRecordConversion.h"

#include "model/RecordDataCopy.h"

namespace quorbi {

RingData ExportRecordConversion::fromRing(const Ring& ring)
{
    return RecordDataCopy::dataOf(ring);
}

ShortcutData ExportRecordConversion::fromShortcut(const Shortcut& shortcut)
{
    // The icon rule works on this copy, so the stored shortcut keeps its icon. With only a
    // `bundleIdentifier` the exported icon is dropped; with a `websiteURL` it stays.
    ShortcutData data = RecordDataCopy::dataOf(shortcut);
    // Application, folder and command icons are made again on the machine that imports.
    if (!data.websiteURL && !data.filePath)
        data.iconData = std::nullopt;
    return data;
}

SavedWebsiteData ExportRecordConversion::fromSavedWebsite(const SavedWebsite& website)
{
    return RecordDataCopy::dataOf(website);
}

MenuData ExportRecordConversion::fromMenu(const Menu& menu)
{
    return RecordDataCopy::dataOf(menu);
}

SavedTerminalCommandData ExportRecordConversion::fromSavedTerminalCommand(const SavedTerminalCommand& command)
{
    return RecordDataCopy::dataOf(command);
}

SavedFileData ExportRecordConversion::fromSavedFile(const SavedFile& file)
{
    return RecordDataCopy::dataOf(file);
}

void ExportRecordConversion::apply(const RingData& data, Ring& ring)
{
    RecordDataCopy::writeOnto(data, ring);
    ring.setUpdatedAt(store::StoreDate::now());
}

void ExportRecordConversion::apply(const MenuData& data, Menu& menu)
{
    RecordDataCopy::writeOnto(data, menu);
    menu.setUpdatedAt(store::StoreDate::now());
}

void ExportRecordConversion::apply(const SavedWebsiteData& data, SavedWebsite& website)
{
    RecordDataCopy::writeOnto(data, website);
}

void ExportRecordConversion::apply(const ShortcutData& data, Shortcut& shortcut, const WorkspaceIconProvider& icons)
{
    // The input is const, so the icon is exchanged in a copy before the fields are written. When
    // no icon is resolved, the shortcut's previous one is cleared as well.
    ShortcutData resolved = data;
    resolved.iconData = resolvedIconData(data, icons);
    RecordDataCopy::writeOnto(resolved, shortcut);
    shortcut.setUpdatedAt(store::StoreDate::now());
}

void ExportRecordConversion::apply(const SavedFileData& data, SavedFile& file)
{
    RecordDataCopy::writeOnto(data, file);
}

std::shared_ptr<Ring> ExportRecordConversion::makeRing(const RingData& data)
{
    Ring::Values values = RecordDataCopy::valuesOf(data);
    // These defaults, for keys a document may lack, apply only when a ring is made; the apply()
    // overload for rings does not add them.
    values.isAutoCreated = data.isAutoCreated.value_or(false);
    values.spacing = data.spacing.value_or(1.0);
    return Ring::create(values);
}

std::shared_ptr<Menu> ExportRecordConversion::makeMenu(const MenuData& data)
{
    return Menu::create(RecordDataCopy::valuesOf(data));
}

std::shared_ptr<SavedWebsite> ExportRecordConversion::makeSavedWebsite(const SavedWebsiteData& data)
{
    return SavedWebsite::create(RecordDataCopy::valuesOf(data));
}

std::shared_ptr<Shortcut> ExportRecordConversion::makeShortcut(const ShortcutData& data,
                                                               const WorkspaceIconProvider& icons)
{
    Shortcut::Values values = RecordDataCopy::valuesOf(data);
    // Replaces the document's icon that valuesOf() may have carried over, and must come before
    // create() reads the values.
    values.iconData = resolvedIconData(data, icons);
    return Shortcut::create(values);
}

std::shared_ptr<SavedTerminalCommand>
ExportRecordConversion::makeSavedTerminalCommand(const SavedTerminalCommandData& data)
{
    return SavedTerminalCommand::create(RecordDataCopy::valuesOf(data));
}

std::shared_ptr<SavedFile> ExportRecordConversion::makeSavedFile(const SavedFileData& data)
{
    return SavedFile::create(RecordDataCopy::valuesOf(data));
}

// The first target present decides, even if its lookup yields no icon. For example, a shortcut
// with both `appPath` and `folderPath` gets the application's answer, and the folder is not tried.
std::optional<QByteArray> ExportRecordConversion::resolvedIconData(const ShortcutData& data,
                                                                   const WorkspaceIconProvider& icons)
{
    // An empty identifier names no application; taking it as one would look up nothing and
    // drop the icon of the web site or file the shortcut really opens.
    if (data.bundleIdentifier && !data.bundleIdentifier->isEmpty())
        return icons.applicationIconData(*data.bundleIdentifier);
    // From here on presence alone is tested; only the identifier above is also checked for being
    // empty.
    if (data.appPath)
        return icons.applicationIconDataForPath(*data.appPath);
    if (data.folderPath)
        return icons.iconDataForPath(*data.folderPath);
    if (data.filePath)
        return icons.iconDataForPath(*data.filePath);
    // The one branch that uses bytes from the document; the others ask the provider.
    if (data.websiteURL)
        return data.iconData;
    return std::nullopt;
}

} // namespace quorbi
