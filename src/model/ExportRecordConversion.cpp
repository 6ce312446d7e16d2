#include "model/ExportRecordConversion.h"

namespace quorbi {

RingData ExportRecordConversion::fromRing(const Ring& ring)
{
    RingData data;
    data.id = ring.id();
    data.index = ring.index();
    data.radius = ring.radius();
    data.maxCapacity = ring.maxCapacity();
    data.isVisible = ring.isVisible();
    data.startAngle = ring.startAngle();
    data.menuId = ring.menuId();
    data.spacing = ring.spacing();
    data.scale = ring.scale();
    data.isAutoCreated = ring.isAutoCreated();
    return data;
}

ShortcutData ExportRecordConversion::fromShortcut(const Shortcut& shortcut)
{
    ShortcutData data;
    data.id = shortcut.id();
    data.name = shortcut.name();
    data.bundleIdentifier = shortcut.bundleIdentifier();
    data.appPath = shortcut.appPath();
    data.folderPath = shortcut.folderPath();
    data.filePath = shortcut.filePath();
    data.websiteURL = shortcut.websiteURL();
    data.preferredBrowser = shortcut.preferredBrowser();
    // Application, folder and command icons are made again on the machine that imports.
    if (data.websiteURL || data.filePath)
        data.iconData = shortcut.iconData();
    data.hotkey = shortcut.hotkey();
    data.terminalCommand = shortcut.terminalCommand();
    data.terminalApp = shortcut.terminalApp();
    data.ringIndex = shortcut.ringIndex();
    data.positionInRing = shortcut.positionInRing();
    data.isSystemAction = shortcut.isSystemAction();
    data.actionType = shortcut.actionType();
    data.menuId = shortcut.menuId();
    return data;
}

SavedWebsiteData ExportRecordConversion::fromSavedWebsite(const SavedWebsite& website)
{
    SavedWebsiteData data;
    data.id = website.id();
    data.name = website.name();
    data.url = website.url();
    data.preferredBrowser = website.preferredBrowser();
    data.iconData = website.iconData();
    data.iconType = website.iconType();
    data.emojiText = website.emojiText();
    return data;
}

MenuData ExportRecordConversion::fromMenu(const Menu& menu)
{
    MenuData data;
    data.id = menu.id();
    data.name = menu.name();
    data.index = menu.index();
    data.isActive = menu.isActive();
    data.hotkey = menu.hotkey();
    return data;
}

SavedTerminalCommandData ExportRecordConversion::fromSavedTerminalCommand(const SavedTerminalCommand& command)
{
    SavedTerminalCommandData data;
    data.id = command.id();
    data.name = command.name();
    data.command = command.command();
    data.terminalApp = command.terminalApp();
    data.iconData = command.iconData();
    return data;
}

SavedFileData ExportRecordConversion::fromSavedFile(const SavedFile& file)
{
    SavedFileData data;
    data.id = file.id();
    data.name = file.name();
    data.path = file.path();
    data.iconData = file.iconData();
    return data;
}

void ExportRecordConversion::apply(const RingData& data, Ring& ring)
{
    ring.setIndex(data.index);
    ring.setRadius(data.radius);
    ring.setMaxCapacity(data.maxCapacity);
    ring.setIsVisible(data.isVisible);
    ring.setStartAngle(data.startAngle);
    ring.setMenuId(data.menuId);
    ring.setSpacing(data.spacing);
    ring.setScale(data.scale);
    ring.setIsAutoCreated(data.isAutoCreated);
    ring.setUpdatedAt(store::StoreDate::now());
}

void ExportRecordConversion::apply(const MenuData& data, Menu& menu)
{
    menu.setName(data.name);
    menu.setIndex(data.index);
    menu.setIsActive(data.isActive);
    menu.setHotkey(data.hotkey);
    menu.setUpdatedAt(store::StoreDate::now());
}

void ExportRecordConversion::apply(const SavedWebsiteData& data, SavedWebsite& website)
{
    website.setName(data.name);
    website.setUrl(data.url);
    website.setPreferredBrowser(data.preferredBrowser);
    website.setIconData(data.iconData);
    website.setIconType(data.iconType);
    website.setEmojiText(data.emojiText);
}

void ExportRecordConversion::apply(const ShortcutData& data, Shortcut& shortcut, const WorkspaceIconProvider& icons)
{
    shortcut.setName(data.name);
    shortcut.setBundleIdentifier(data.bundleIdentifier);
    shortcut.setAppPath(data.appPath);
    shortcut.setFolderPath(data.folderPath);
    shortcut.setFilePath(data.filePath);
    shortcut.setWebsiteURL(data.websiteURL);
    shortcut.setPreferredBrowser(data.preferredBrowser);
    shortcut.setIconData(resolvedIconData(data, icons));
    shortcut.setHotkey(data.hotkey);
    shortcut.setTerminalCommand(data.terminalCommand);
    shortcut.setTerminalApp(data.terminalApp);
    shortcut.setRingIndex(data.ringIndex);
    shortcut.setPositionInRing(data.positionInRing);
    shortcut.setIsSystemAction(data.isSystemAction);
    shortcut.setActionType(data.actionType);
    shortcut.setMenuId(data.menuId);
    shortcut.setUpdatedAt(store::StoreDate::now());
}

void ExportRecordConversion::apply(const SavedFileData& data, SavedFile& file)
{
    file.setName(data.name);
    file.setPath(data.path);
    file.setIconData(data.iconData);
}

std::shared_ptr<Ring> ExportRecordConversion::makeRing(const RingData& data)
{
    Ring::Values values;
    values.id = data.id;
    values.index = data.index;
    values.radius = data.radius;
    values.maxCapacity = data.maxCapacity;
    values.isVisible = data.isVisible;
    values.startAngle = data.startAngle;
    values.isAutoCreated = data.isAutoCreated.value_or(false);
    values.menuId = data.menuId;
    values.spacing = data.spacing.value_or(1.0);
    values.scale = data.scale;
    return Ring::create(values);
}

std::shared_ptr<Menu> ExportRecordConversion::makeMenu(const MenuData& data)
{
    return Menu::create({data.id, data.name, data.index, data.isActive, data.hotkey});
}

std::shared_ptr<SavedWebsite> ExportRecordConversion::makeSavedWebsite(const SavedWebsiteData& data)
{
    return SavedWebsite::create(
        {data.id, data.name, data.url, data.preferredBrowser, data.iconData, data.iconType, data.emojiText});
}

std::shared_ptr<Shortcut> ExportRecordConversion::makeShortcut(const ShortcutData& data,
                                                               const WorkspaceIconProvider& icons)
{
    Shortcut::Values values;
    values.id = data.id;
    values.name = data.name;
    values.bundleIdentifier = data.bundleIdentifier;
    values.appPath = data.appPath;
    values.folderPath = data.folderPath;
    values.filePath = data.filePath;
    values.websiteURL = data.websiteURL;
    values.preferredBrowser = data.preferredBrowser;
    values.iconData = resolvedIconData(data, icons);
    values.hotkey = data.hotkey;
    values.ringIndex = data.ringIndex;
    values.positionInRing = data.positionInRing;
    values.isSystemAction = data.isSystemAction;
    values.actionType = data.actionType;
    values.menuId = data.menuId;
    values.terminalCommand = data.terminalCommand;
    values.terminalApp = data.terminalApp;
    return Shortcut::create(values);
}

std::shared_ptr<SavedTerminalCommand>
ExportRecordConversion::makeSavedTerminalCommand(const SavedTerminalCommandData& data)
{
    return SavedTerminalCommand::create({data.id, data.name, data.command, data.terminalApp, data.iconData});
}

std::shared_ptr<SavedFile> ExportRecordConversion::makeSavedFile(const SavedFileData& data)
{
    return SavedFile::create({data.id, data.name, data.path, data.iconData});
}

std::optional<QByteArray> ExportRecordConversion::resolvedIconData(const ShortcutData& data,
                                                                   const WorkspaceIconProvider& icons)
{
    // An empty identifier names no application; taking it as one would look up nothing and
    // drop the icon of the web site or file the shortcut really opens.
    if (data.bundleIdentifier && !data.bundleIdentifier->isEmpty())
        return icons.applicationIconData(*data.bundleIdentifier);
    if (data.appPath)
        return icons.applicationIconDataForPath(*data.appPath);
    if (data.folderPath)
        return icons.iconDataForPath(*data.folderPath);
    if (data.filePath)
        return icons.iconDataForPath(*data.filePath);
    if (data.websiteURL)
        return data.iconData;
    return std::nullopt;
}

} // namespace quorbi
