/*
 * Keeps a fixed table of settings in memory and answers text queries against it by plain substring
 * matching. filterSettingsSearch reduces the query to lower-case words, walks the table that
 * allSearchEntries builds once, and has searchableText produce the line of text each entry is
 * tested against. Nothing is scored, so the order of the rows in buildEntries is the order in
 * which results appear. Matches are returned as copies, which callers may keep or change without
 * touching the shared table.
 */
#include "settings/window/SettingsSearch.h"

#include "settings/window/BlankTrimming.h"

#include <initializer_list>
#include <iterator>

namespace quorbi {

namespace {

// Literal form of one entry, which lets the table be written without building a QString per cell.
// The arrays behind `keywords` live just as long as the Row initialised with them, so a copy of a
// Row must not be used after the table it came from is gone.
struct Row {
    const char16_t* label;
    std::initializer_list<const char16_t*> keywords;
    SettingTab tab;
    std::optional<const char16_t*> section;
};

// Converts the literal rows to entries, keeping their order. To make a setting findable, add a row
// at the place where it should be listed. Its keywords need not repeat the label, the tab's title
// or the section, because searchableText adds those to the text that is matched.
std::vector<SettingsSearchEntry> buildEntries()
{
    // clang-format off
    const Row rows[] = {
        {u"Launch at Login", {u"startup", u"login item", u"auto start", u"boot"}, SettingTab::general, u"General"},
        {u"Menu Bar Icon", {u"menu bar", u"status bar", u"icon", u"tray"}, SettingTab::general, u"General"},
        {u"Dock Icon", {u"dock", u"show in dock", u"hide from dock"}, SettingTab::general, u"General"},
        {u"Launch Position", {u"position", u"where", u"cursor", u"mouse", u"center", u"screen"}, SettingTab::general, u"Menu"},
        {u"Reverse Scroll", {u"scroll direction", u"scroll wheel", u"invert", u"flip"}, SettingTab::general, u"Menu"},
        {u"Open at Last Selection", {u"remember", u"last app", u"focus", u"selection"}, SettingTab::general, u"Menu"},
        {u"Open at Active Apps", {u"running apps", u"active", u"filter", u"open apps", u"running applications"}, SettingTab::general, u"Menu"},
        {u"Navigation", {u"keyboard navigation", u"arrow keys", u"scroll wheel navigation", u"focus border"}, SettingTab::general, u"Menu"},
        {u"Check for Updates", {u"update", u"version", u"update feed", u"auto update", u"latest"}, SettingTab::general, u"Updates"},
        {u"Automatic Update Checks", {u"auto update", u"background check", u"update feed"}, SettingTab::general, u"Updates"},
        {u"Current Version", {u"version", u"build", u"app version"}, SettingTab::general, u"Updates"},
        {u"Restore Defaults", {u"reset", u"factory reset", u"default settings", u"restore"}, SettingTab::general, std::nullopt},
        {u"Keyboard Hotkey", {u"keyboard shortcut", u"hotkey", u"global shortcut", u"key binding", u"open menu"}, SettingTab::shortcuts, u"Shortcuts"},
        {u"Mouse Clicks", {u"mouse shortcut", u"click trigger", u"mouse button", u"modifier click"}, SettingTab::shortcuts, u"Shortcuts"},
        {u"Cycle Menus", {u"cycle hotkey", u"switch menu", u"next menu", u"menu cycle key"}, SettingTab::shortcuts, u"Shortcuts"},
        {u"Running Apps Filter", {u"filter hotkey", u"running apps key", u"active apps shortcut"}, SettingTab::shortcuts, u"Shortcuts"},
        {u"Double-Tap to Open", {u"double tap", u"modifier key", u"command double tap", u"option double tap", u"quick open"}, SettingTab::shortcuts, u"Shortcuts"},
        {u"Scale", {u"size", u"zoom", u"radial menu size", u"big", u"small", u"resize"}, SettingTab::appearance, u"Radial Menu"},
        {u"Tightness", {u"spacing", u"density", u"compact", u"spread", u"ring spacing", u"menu size"}, SettingTab::rings, u"Menu Size"},
        {u"Animation", {u"animation type", u"open animation", u"fan out", u"zoom", u"slide"}, SettingTab::appearance, u"Radial Menu"},
        {u"App Labels on Hover", {u"app names", u"labels", u"hover labels", u"show names", u"tooltip"}, SettingTab::appearance, u"Radial Menu"},
        {u"Running Indicator", {u"dot", u"running dot", u"active indicator", u"running app dot"}, SettingTab::appearance, u"Radial Menu"},
        {u"Hide Close Button", {u"close button", u"x button", u"center button", u"dismiss button"}, SettingTab::appearance, u"Radial Menu"},
        {u"Close Button Size", {u"button size", u"close size", u"center button size"}, SettingTab::appearance, u"Radial Menu"},
        {u"Background Circle", {u"background", u"circle background", u"backdrop", u"blur circle"}, SettingTab::appearance, u"Backgrounds"},
        {u"Background Size", {u"background scale", u"circle size", u"backdrop size"}, SettingTab::appearance, u"Backgrounds"},
        {u"Icon Backgrounds", {u"icon background", u"app background", u"icon backdrop", u"icon color"}, SettingTab::appearance, u"Backgrounds"},
        {u"Icon Background Size", {u"icon background scale", u"icon backdrop size"}, SettingTab::appearance, u"Backgrounds"},
        {u"Custom Focus Ring", {u"focus ring", u"focus color", u"selection ring", u"highlight color"}, SettingTab::appearance, u"Focus"},
        {u"Focus Style", {u"focus animation", u"selection style", u"focused icon", u"shrink", u"highlight"}, SettingTab::appearance, u"Focus"},
        {u"Menus", {u"multiple menus", u"menu profiles", u"add menu", u"menu management", u"named menus"}, SettingTab::menus, std::nullopt},
        {u"Menu Cycle Hotkey", {u"cycle key", u"next menu", u"menu switch hotkey"}, SettingTab::menus, std::nullopt},
        {u"Rings", {u"ring", u"capacity", u"radius", u"angle", u"ring management", u"add ring", u"delete ring"}, SettingTab::rings, std::nullopt},
        {u"Apps", {u"app shortcut", u"add app", u"application", u"app grid", u"assign app"}, SettingTab::apps, std::nullopt},
        {u"Folders", {u"folder shortcut", u"add folder", u"directory", u"open folder"}, SettingTab::folders, std::nullopt},
        {u"Files", {u"file shortcut", u"add file", u"open file", u"saved file"}, SettingTab::files, std::nullopt},
        {u"Terminal Commands", {u"command", u"terminal", u"shell", u"script", u"saved command"}, SettingTab::commands, std::nullopt},
        {u"Websites", {u"website shortcut", u"url", u"bookmark", u"saved website", u"browser", u"favicon"}, SettingTab::websites, std::nullopt},
        {u"Hotkeys", {u"hotkey", u"launch key", u"keyboard", u"key", u"shortcut key", u"assign key", u"press key"}, SettingTab::hotkeys, std::nullopt},
        {u"Export Config", {u"export", u"backup", u"quorbirc", u"save config", u"configuration file"}, SettingTab::backups, std::nullopt},
        {u"Import Config", {u"import", u"restore", u"load config", u"quorbirc", u"configuration file"}, SettingTab::backups, std::nullopt},
        {u"Logs", {u"log", u"diagnostics", u"debug", u"error log", u"troubleshoot"}, SettingTab::logs, std::nullopt},
        {u"Release Notes", {u"changelog", u"what's new", u"updates", u"release history", u"new features"}, SettingTab::releaseNotes, std::nullopt},
    };
    // clang-format on
    std::vector<SettingsSearchEntry> entries;
    // The final size is known, so the entries are placed without the vector having to grow and
    // move them.
    entries.reserve(std::size(rows));
    for (const Row& row : rows) {
        SettingsSearchEntry entry;
        // The id is random, so the same setting gets another one in the next run; it can't serve
        // as a key in saved data.
        entry.id = QUuid::createUuid();
        entry.label = QString::fromUtf16(row.label);
        // fromUtf16 gets no length here, so it reads each literal up to its terminating zero.
        for (const char16_t* keyword : row.keywords)
            entry.keywords << QString::fromUtf16(keyword);
        entry.tab = row.tab;
        // A row without a section leaves the optional empty, and readers test it before use, so no
        // stray blank or separator is added for it.
        if (row.section)
            entry.section = QString::fromUtf16(*row.section);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

const std::vector<SettingsSearchEntry>& allSearchEntries()
{
    // The static is initialised by the first call, once even if several threads arrive together.
    // Later calls return the same vector, which keeps the ids and the references handed out
    // stable.
    static const std::vector<SettingsSearchEntry> entries = buildEntries();
    return entries;
}

QString searchableText(const SettingsSearchEntry& entry)
{
    // For the Dock Icon row the text starts "dock icon dock show in dock hide from dock", then
    // come the tab's title and "general". The blanks between the parts matter: a query word holds
    // no blank, so it can't match across the end of one part and the start of the next.
    QStringList parts;
    parts << entry.label << entry.keywords << rawValue(entry.tab);
    if (entry.section)
        parts << *entry.section;
    return parts.join(QLatin1Char(' ')).toLower();
}

std::vector<SettingsSearchEntry> filterSettingsSearch(const QString& query)
{
    // Lower-cased to agree with searchableText, since the contains test below is case-sensitive.
    const QString trimmed = trimBlanksAndTabs(query).toLower();
    // Without this return the word list would be empty, no word could fail, and the whole table
    // would count as found.
    if (trimmed.isEmpty())
        return {};
    // Only the blank separates words: a tab inside the query is part of its word.
    const QStringList words = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<SettingsSearchEntry> found;
    for (const SettingsSearchEntry& entry : allSearchEntries()) {
        const QString text = searchableText(entry);
        bool matches = true;
        // All words must occur, in any order, and each may sit inside a longer word. The query
        // "Icon  men" gives "icon" and "men", as the double blank yields no empty word; Menu Bar
        // Icon is found because its text holds both. The first missing word settles the entry.
        for (const QString& word : words) {
            if (!text.contains(word)) {
                matches = false;
                break;
            }
        }
        if (matches)
            found.push_back(entry);
    }
    return found;
}

} // namespace quorbi
