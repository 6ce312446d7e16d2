/*
 * Finds and reads .desktop files in an ordered list of applications folders. scan() walks the
 * folder trees and derives IDs from paths, while find() goes the other way and tries the paths an
 * ID could stand for. Both end in read(), which parses one file and decides whether it counts; its
 * purpose argument adds the menu filters for scan() only. Nothing is cached, so each call sees the
 * files as they are on disk.
 */
#include "platform/workspace/DesktopEntries.h"

#include "platform/workspace/Gio.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace quorbi::workspace {

namespace {

const char* const group = "Desktop Entry";

QStringList environmentList(const char* name, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        value = fallback;
    return value.split(u':', Qt::SkipEmptyParts);
}

QString stringKey(GKeyFile* file, const char* key)
{
    GCharPtr value(g_key_file_get_string(file, group, key, nullptr));
    return fromUtf8(value.get());
}

// A missing key or a value that is not a boolean reads as false, since GLib returns FALSE on
// error.
bool boolKey(GKeyFile* file, const char* key)
{
    return g_key_file_get_boolean(file, group, key, nullptr);
}

QStringList listKey(GKeyFile* file, const char* key)
{
    GStrvPtr values(g_key_file_get_string_list(file, group, key, nullptr, nullptr));
    QStringList list;
    if (values) {
        for (gchar** value = values.get(); *value; ++value)
            list << QString::fromUtf8(*value);
    }
    return list;
}

// The desktops are tried in the order the variable lists them, and the first one named in either
// list decides. With "ubuntu:GNOME" and OnlyShowIn=GNOME, "ubuntu" matches nothing and "GNOME"
// returns true. When none is named, the entry shows unless it has an OnlyShowIn list.
bool shownOnThisDesktop(GKeyFile* file)
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    const QStringList onlyShowIn = listKey(file, "OnlyShowIn");
    const QStringList notShowIn = listKey(file, "NotShowIn");
    for (const QString& desktop : desktops) {
        if (notShowIn.contains(desktop))
            return false;
        if (onlyShowIn.contains(desktop))
            return true;
    }
    return onlyShowIn.isEmpty();
}

bool isHiddenName(const QString& name)
{
    return name.startsWith(u'.');
}

// `visited` holds the canonical folders already entered under one root, which stops symbolic link
// loops; `seenIds` spans the roots and lets the first file for an ID win. `root` is passed down
// unchanged so that an entry records its applications folder and not the subfolder it lies in.
void walk(const QString& folder, const QString& idPrefix, QSet<QString>& visited, const QString& root,
          QSet<QString>& seenIds, std::vector<DesktopEntry>& out,
          const std::function<std::optional<DesktopEntry>(const QString&, const QString&, const QString&)>& read)
{
    // The canonical path is empty for a folder that does not exist, so missing applications
    // folders are skipped quietly.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    const QDir dir(folder);
    const QFileInfoList items =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& item : items) {
        const QString name = item.fileName();
        if (isHiddenName(name))
            continue;
        if (item.isDir()) {
            // The prefix grows with the depth: kde/konsole.desktop is reached with "kde-" and gets
            // the ID "kde-konsole".
            walk(item.filePath(), idPrefix + name + u'-', visited, root, seenIds, out, read);
            continue;
        }
        if (!name.endsWith(QLatin1String(".desktop")))
            continue;
        const QString id = idPrefix + name.chopped(8);
        if (seenIds.contains(id))
            continue;
        // Recorded before reading, because a file that read() refuses must still block the same ID
        // in later folders.
        seenIds.insert(id);
        if (auto entry = read(item.filePath(), id, root))
            out.push_back(std::move(*entry));
    }
}

} // namespace

QStringList DesktopEntries::defaultFolders()
{
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    // The user's own folder comes first, so its entries take precedence over the system's.
    folders << dataHome + QStringLiteral("/applications");
    for (const QString& dir : environmentList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

DesktopEntries::DesktopEntries(QStringList folders)
    : m_folders(std::move(folders))
{
}

std::vector<DesktopEntry> DesktopEntries::scan() const
{
    std::vector<DesktopEntry> entries;
    QSet<QString> seenIds;
    for (const QString& folder : m_folders) {
        // Fresh for each folder: a directory reachable from two roots is walked twice, and seenIds
        // drops the repeats.
        QSet<QString> visited;
        walk(folder, QString(), visited, folder, seenIds, entries,
             [](const QString& path, const QString& id, const QString& root) {
                 return read(path, id, root, Purpose::Listing);
             });
    }
    return entries;
}

std::optional<DesktopEntry> DesktopEntries::find(const QString& id) const
{
    if (!isValidId(id))
        return std::nullopt;
    // "a-b-c" may live at a-b-c.desktop, a/b-c.desktop, a-b/c.desktop or a/b/c.desktop. IDs
    // rarely have more than a few dashes; past eight only the plain file name is tried.
    const QStringList parts = id.split(u'-');
    const int joints = static_cast<int>(parts.size()) - 1;
    // One bit per dash: "a-b-c" has 2 joints and so 4 variants, while an ID with 9 dashes gets 1
    // instead of 512 file checks per folder.
    const int variants = joints <= 8 ? 1 << joints : 1;
    // Folders form the outer loop, so any spelling in an earlier folder beats the plain file name
    // in a later one.
    for (const QString& folder : m_folders) {
        for (int mask = 0; mask < variants; ++mask) {
            QString relative = parts.first();
            // Bit j turns dash j into a slash. For "a-b-c", mask 0 gives a-b-c, 1 gives a/b-c, 2
            // gives a-b/c and 3 gives a/b/c, so the plain name is tried first.
            for (int j = 0; j < joints; ++j)
                relative += ((mask >> j) & 1 ? u'/' : u'-') + parts.at(j + 1);
            const QString path = folder + u'/' + relative + QStringLiteral(".desktop");
            // The first existing file ends the search even when read() refuses it; going on would
            // bring back an entry that an earlier folder hides.
            if (QFileInfo(path).isFile())
                return read(path, id, folder, Purpose::Launching);
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::load(const QString& filePath, const QString& id, const QString& folder)
{
    return read(filePath, id, folder, Purpose::Launching);
}

bool DesktopEntries::isValidId(const QString& id)
{
    if (id.isEmpty() || id.startsWith(u'.') || id.contains(u'/'))
        return false;
    for (const QChar c : id) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// The cheap refusals come first and the entry is filled only once they have passed. Launching
// skips NoDisplay and the desktop lists, so an application kept out of menus can still be found by
// its ID.
std::optional<DesktopEntry> DesktopEntries::read(const QString& filePath, const QString& id, const QString& folder,
                                                 Purpose purpose)
{
    GKeyFilePtr file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), QFile::encodeName(filePath).constData(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    if (!g_key_file_has_group(file.get(), group))
        return std::nullopt;
    if (stringKey(file.get(), "Type") != QLatin1String("Application"))
        return std::nullopt;
    if (boolKey(file.get(), "Hidden"))
        return std::nullopt;
    const QString tryExec = stringKey(file.get(), "TryExec");
    if (!tryExec.isEmpty() && findProgram(tryExec).isEmpty())
        return std::nullopt;
    if (purpose == Purpose::Listing && (boolKey(file.get(), "NoDisplay") || !shownOnThisDesktop(file.get())))
        return std::nullopt;

    DesktopEntry entry;
    entry.id = id;
    entry.filePath = QFileInfo(filePath).absoluteFilePath();
    entry.folder = folder;
    // A null locale makes GLib use the current one, falling back to the untranslated Name.
    GCharPtr name(g_key_file_get_locale_string(file.get(), group, "Name", nullptr, nullptr));
    entry.name = fromUtf8(name.get());
    entry.icon = stringKey(file.get(), "Icon");
    entry.exec = stringKey(file.get(), "Exec");
    entry.startupWMClass = stringKey(file.get(), "StartupWMClass");
    entry.categories = listKey(file.get(), "Categories");
    return entry;
}

} // namespace quorbi::workspace
