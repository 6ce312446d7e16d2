/*
 * Finds the file for an icon name by walking a chain of themes and, within each, the directory
 * whose size suits best. lookup() takes the lock, answers from m_found when it can, and otherwise
 * calls lookupLocked(), which draws on parsed theme indexes, theme caches and folder listings that
 * are filled on demand. The methods ending in "Locked" share that state and rely on the caller
 * holding m_mutex. The static functions choose a theme name and the folders to search from the
 * environment and the user's settings files.
 */
#include "platform/workspace/IconTheme.h"

#include "platform/workspace/Gio.h"
#include "platform/workspace/IconThemeCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorbi::workspace {

namespace {

const QString hicolor = QStringLiteral("hicolor");
// The order is the preference within one folder: a PNG is taken before an SVG, and that before an
// XPM. stripImageExtension() relies on each being four characters long.
const std::array<const char*, 3> extensions{".png", ".svg", ".xpm"};

} // namespace

// The names QDir lists for a folder with QDir::Files (regular files, through symbolic links, not
// hidden), and with QDir::Dirs. Read straight from the directory: QDir makes a file record for
// every entry and sorts them, and on a new home the seeding's lookups list a theme's folders of
// thousands of icons.
IconTheme::Listing IconTheme::readListing(const QString& folder)
{
    Listing listing;
    const QByteArray path = QFile::encodeName(folder);
    DIR* directory = opendir(path.constData());
    if (!directory)
        return listing;
    // Entries starting with a dot are skipped, which also leaves out "." and "..".
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        bool regular = entry->d_type == DT_REG;
        bool isFolder = entry->d_type == DT_DIR;
        // The entry type alone is not enough for a link, and some file systems report no type.
        // stat() follows links, so a link counts as what it points to; a broken one fails and
        // lands in neither set.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target {};
            const QByteArray file = path + '/' + entry->d_name;
            const bool exists = ::stat(file.constData(), &target) == 0;
            regular = exists && S_ISREG(target.st_mode);
            isFolder = exists && S_ISDIR(target.st_mode);
        }
        if (regular)
            listing.files.insert(QFile::decodeName(entry->d_name));
        else if (isFolder)
            listing.folders.insert(QFile::decodeName(entry->d_name));
    }
    closedir(directory);
    return listing;
}

namespace {

// As QDir::Readable tests it, for the one file a lookup settles on.
bool isReadable(const QString& file)
{
    return ::access(QFile::encodeName(file).constData(), R_OK) == 0;
}

// A theme's cache names what was a file of the icon when it was written; only a regular file
// (directly or through a link) that can be read now counts, as with a folder's listing.
bool isReadableFile(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat target { };
    return ::stat(path.constData(), &target) == 0 && S_ISREG(target.st_mode) && ::access(path.constData(), R_OK) == 0;
}

// Anything other than ".png" and ".svg" is taken as XPM, so a new entry in the extensions array
// needs its own case here.
std::uint16_t suffixBit(const char* extension)
{
    if (std::strcmp(extension, ".png") == 0)
        return IconThemeCache::Png;
    if (std::strcmp(extension, ".svg") == 0)
        return IconThemeCache::Svg;
    return IconThemeCache::Xpm;
}

int intKey(GKeyFile* file, const char* group, const char* key, int fallback)
{
    // GLib returns 0 both for a stored 0 and for a missing or malformed key. Only the error tells
    // them apart and lets the fallback apply.
    GError* raw = nullptr;
    const int value = g_key_file_get_integer(file, group, key, &raw);
    if (raw) {
        g_error_free(raw);
        return fallback;
    }
    return value;
}

QStringList listKey(GKeyFile* file, const char* group, const char* key)
{
    // The result is null when the key is absent, which gives an empty list. Items are trimmed and
    // blank ones dropped, so "16x16/apps, ,32x32/apps" yields two items.
    GStrvPtr values(g_key_file_get_string_list(file, group, key, nullptr, nullptr));
    QStringList list;
    if (values) {
        for (gchar** value = values.get(); *value; ++value) {
            const QString item = QString::fromUtf8(*value).trimmed();
            if (!item.isEmpty())
                list << item;
        }
    }
    return list;
}

QString stripImageExtension(const QString& name)
{
    // Only a known image extension is cut: "viewer.png" becomes "viewer", while
    // "org.example.Viewer" keeps its last part.
    for (const char* extension : extensions) {
        if (name.endsWith(QLatin1String(extension)))
            return name.chopped(4);
    }
    return name;
}

} // namespace

QString IconTheme::systemThemeName(const QString& publishedName)
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    return themeNameFor(publishedName.isEmpty() ? QIcon::themeName() : publishedName);
}

QString IconTheme::themeNameFor(const QString& desktopName)
{
    // Full themes that hold the generic icons (folders, file types) hicolor lacks.
    static const QStringList fullThemes{QStringLiteral("Adwaita"), QStringLiteral("breeze")};
    const QStringList candidates = QStringList{desktopName} + gtkSettingsThemeNames() + fullThemes;
    const QStringList bases = defaultBaseFolders();
    for (const QString& name : candidates) {
        // The name becomes part of a path below, so one with a slash or a leading dot, which could
        // lead out of the base folder, is passed over.
        if (name.isEmpty() || name == hicolor || name.contains(u'/') || name.startsWith(u'.'))
            continue;
        // The name is the outer loop, so an earlier candidate in the last base folder still beats
        // a later candidate in the first.
        for (const QString& base : bases) {
            if (QFileInfo(base + u'/' + name + QStringLiteral("/index.theme")).isFile())
                return name;
        }
    }
    return hicolor;
}

QStringList IconTheme::gtkSettingsThemeNames()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    QStringList names;
    for (const char* version : {"gtk-3.0", "gtk-4.0"}) {
        const QString path = configHome + u'/' + QLatin1String(version) + QStringLiteral("/settings.ini");
        GKeyFilePtr file(g_key_file_new());
        if (!g_key_file_load_from_file(file.get(), QFile::encodeName(path).constData(), G_KEY_FILE_NONE, nullptr))
            continue;
        GCharPtr name(g_key_file_get_string(file.get(), "Settings", "gtk-icon-theme-name", nullptr));
        // A missing key adds an empty string here, and an rc file without the setting does the
        // same further down; both are removed before returning.
        names << fromUtf8(name.get()).trimmed();
    }
    // GTK 2's rc syntax: gtk-icon-theme-name = "Name", the quotes optional; the last one counts.
    QFile rc(QDir::homePath() + QStringLiteral("/.gtkrc-2.0"));
    if (rc.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The capture stops at a quote or "#", so both "Name" and Name # note give Name, once
        // trimmed.
        static const QRegularExpression setting(QStringLiteral(R"re(^\s*gtk-icon-theme-name\s*=\s*"?([^"#]*)"?)re"));
        QString last;
        for (const QString& line : QString::fromUtf8(rc.read(64 * 1024)).split(u'\n')) {
            const QRegularExpressionMatch match = setting.match(line);
            if (match.hasMatch())
                last = match.captured(1).trimmed();
        }
        names << last;
    }
    names.removeAll(QString());
    return names;
}

QStringList IconTheme::defaultBaseFolders()
{
    // The order matters to the callers: the user's folders come before the system's, and the first
    // base folder that has a theme's index or an icon file wins.
    QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    folders << dataHome + QStringLiteral("/icons");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    // Empty parts are skipped because "/a::/b" would otherwise add "/icons" at the root of the
    // file system.
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/icons");
    return folders;
}

QStringList IconTheme::defaultPixmapFolders()
{
    return {QStringLiteral("/usr/share/pixmaps")};
}

IconTheme::IconTheme(QString themeName, QStringList baseFolders, QStringList pixmapFolders)
    : m_themeName(themeName.isEmpty() ? hicolor : std::move(themeName))
    , m_baseFolders(std::move(baseFolders))
    , m_pixmapFolders(std::move(pixmapFolders))
{
}

// Defined here, where IconThemeCache is a complete type; the header only declares it, and the
// unique_ptrs in m_caches need the full type to delete it.
IconTheme::~IconTheme() = default;

void IconTheme::forgetThemeFiles() const
{
    // Taking the lock keeps this from running during a lookup, which holds pointers into m_themes
    // and m_listings.
    const std::lock_guard lock(m_mutex);
    m_listings = {};
    m_caches.clear();
    m_themes.clear();
}

std::optional<QString> IconTheme::lookup(const QString& name, int size) const
{
    if (name.isEmpty())
        return std::nullopt;
    // An absolute path bypasses the themes: the size plays no part, and the file is checked anew
    // each time instead of being remembered.
    if (QDir::isAbsolutePath(name)) {
        if (QFileInfo(name).isFile())
            return name;
        return std::nullopt;
    }
    if (name.contains(u'/') || name.startsWith(u'.'))
        return std::nullopt;

    // The size is part of the key, as in "48:viewer", because one name may resolve to different
    // files at different sizes.
    const QString key = QString::number(size) + u':' + name;
    std::lock_guard lock(m_mutex);
    const auto cached = m_found.constFind(key);
    if (cached != m_found.constEnd())
        return cached.value();
    auto found = lookupLocked(stripImageExtension(name), size);
    // A miss is stored as an empty optional, so asking again for an absent icon does not search
    // the themes again.
    m_found.insert(key, found);
    return found;
}

std::optional<QString> IconTheme::lookupLocked(const QString& name, int size) const
{
    for (const Theme* theme : chainLocked()) {
        // Per base folder: whether it has a copy of the theme, and what that copy's cache says
        // of the icon when it has one (else its folders are read).
        struct Copy {
            bool present = false;
            std::optional<QHash<QString, std::uint16_t>> cached;
        };
        std::vector<Copy> copies;
        copies.reserve(static_cast<size_t>(m_baseFolders.size()));
        for (const QString& base : m_baseFolders) {
            Copy copy;
            // The base folder's own listing shows whether the theme exists there, which spares the
            // cache and folder checks for bases without it.
            copy.present = listingLocked(base).folders.contains(theme->name);
            if (copy.present)
                copy.cached = cachedImagesLocked(base + u'/' + theme->name, name);
            copies.push_back(std::move(copy));
        }
        std::optional<QString> best;
        int bestDistance = INT_MAX;
        for (const Directory& directory : theme->directories) {
            const int d = distance(directory, size);
            // Only a strictly smaller distance replaces the best so far, so among equally good
            // directories the first one in the index that has the icon wins. Once a distance of 0
            // is found, the remaining directories are skipped here.
            if (d >= bestDistance)
                continue;
            for (qsizetype b = 0; b < m_baseFolders.size(); ++b) {
                const Copy& copy = copies[static_cast<size_t>(b)];
                // With a cache, 0 means the icon has no file in this directory, and the directory
                // is skipped without touching the disk. Without a cache, 0 is only a placeholder
                // and the listing below decides.
                const std::uint16_t suffixes = copy.cached ? copy.cached->value(directory.path) : 0;
                if (!copy.present || (copy.cached && !suffixes))
                    continue;
                const QString folder = m_baseFolders[b] + u'/' + theme->name + u'/' + directory.path;
                // The pointer refers into m_listings, where a later insertion may move the
                // entries. It is used only before the next listingLocked() call and must not be
                // kept beyond this pass.
                const QSet<QString>* files = copy.cached ? nullptr : &listingLocked(folder).files;
                for (const char* extension : extensions) {
                    const QString file = name + QLatin1String(extension);
                    const bool found = files
                        ? files->contains(file) && isReadable(folder + u'/' + file)
                        : (suffixes & suffixBit(extension)) && isReadableFile(folder + u'/' + file);
                    if (found) {
                        best = folder + u'/' + file;
                        bestDistance = d;
                        break;
                    }
                }
                // The distances are equal only if this base folder just supplied the file.
                // Stopping here gives earlier base folders precedence for the same directory.
                if (bestDistance == d)
                    break;
            }
        }
        // A theme is settled before its parents are tried, so a poor size match in the chosen
        // theme beats an exact one in an inherited theme.
        if (best)
            return best;
    }
    // Pixmap folders carry no size information, so the first folder with a readable file answers
    // whatever size was asked for.
    for (const QString& folder : m_pixmapFolders) {
        const QSet<QString>& files = listingLocked(folder).files;
        for (const char* extension : extensions) {
            const QString file = name + QLatin1String(extension);
            if (files.contains(file) && isReadable(folder + u'/' + file))
                return folder + u'/' + file;
        }
    }
    return std::nullopt;
}

// 0 for a directory whose icons fit the size; then the sizes above it by how far above, and
// after all of those the sizes below it by how far below.
int IconTheme::distance(const Directory& directory, int size)
{
    // A zero or negative scale from the index counts as 1, which also keeps the division below
    // from dividing by zero.
    const int scale = std::max(directory.scale, 1);
    switch (directory.type) {
    case DirectoryType::Scalable:
        return 0;
    case DirectoryType::Threshold:
        // The request is brought to the directory's unscaled size first. Size 24 at scale 2 with
        // threshold 2 fits a request for 48, since 48 / 2 is 24; at scale 1, size 48 fits requests
        // from 46 to 50.
        if (std::abs(directory.size - size / scale) <= directory.threshold)
            return 0;
        break;
    case DirectoryType::Fixed:
        break;
    }
    // index.theme is outside input: its Size and Scale may be anything an int holds.
    constexpr qint64 below = 1'000'000;
    // The product is computed in 64 bits because two large int values would overflow an int.
    const qint64 pixels = qint64(directory.size) * scale;
    if (pixels == size)
        return 0;
    // For a request of 48, a 64 pixel directory scores 16 and a 32 pixel one 1,000,016, so
    // shrinking a larger icon is preferred to enlarging a smaller one. The cap of 999,999 keeps
    // even a huge directory ahead of those that are too small.
    if (pixels > size)
        return static_cast<int>(std::min(pixels - size, below - 1));
    return static_cast<int>(std::min(below + (size - pixels), qint64(INT_MAX)));
}

// Parses a theme's index once and remembers the outcome, including that no index was found. The
// returned pointer stays valid while further themes are added, because std::map does not move its
// elements; chainLocked() depends on that.
const IconTheme::Theme* IconTheme::themeLocked(const QString& name) const
{
    const auto known = m_themes.find(name);
    if (known != m_themes.end())
        return known->second ? &*known->second : nullptr;

    std::optional<Theme> theme;
    for (const QString& base : m_baseFolders) {
        const QString index = base + u'/' + name + QStringLiteral("/index.theme");
        GKeyFilePtr file(g_key_file_new());
        // Icon theme indexes separate list items with commas, while GKeyFile splits at semicolons
        // unless told otherwise.
        g_key_file_set_list_separator(file.get(), ',');
        // The first base folder with a loadable index defines the theme. Icon files are still
        // looked for in the theme's copies under the other base folders.
        if (!g_key_file_load_from_file(file.get(), QFile::encodeName(index).constData(), G_KEY_FILE_NONE, nullptr))
            continue;
        Theme parsed;
        parsed.name = name;
        parsed.inherits = listKey(file.get(), "Icon Theme", "Inherits");
        QStringList directories = listKey(file.get(), "Icon Theme", "Directories");
        directories << listKey(file.get(), "Icon Theme", "ScaledDirectories");
        for (const QString& path : directories) {
            const QByteArray group = path.toUtf8();
            // A directory that is listed but has no group of its own has no known size, so it
            // cannot be ranked and is left out.
            if (!g_key_file_has_group(file.get(), group.constData()))
                continue;
            Directory directory;
            directory.path = path;
            directory.size = intKey(file.get(), group.constData(), "Size", 0);
            if (directory.size <= 0)
                continue;
            directory.scale = intKey(file.get(), group.constData(), "Scale", 1);
            directory.minSize = intKey(file.get(), group.constData(), "MinSize", directory.size);
            directory.maxSize = intKey(file.get(), group.constData(), "MaxSize", directory.size);
            directory.threshold = intKey(file.get(), group.constData(), "Threshold", 2);
            GCharPtr type(g_key_file_get_string(file.get(), group.constData(), "Type", nullptr));
            const QString typeText = fromUtf8(type.get());
            // A missing or unrecognised Type leaves the default, Threshold.
            if (typeText == QLatin1String("Fixed"))
                directory.type = DirectoryType::Fixed;
            else if (typeText == QLatin1String("Scalable"))
                directory.type = DirectoryType::Scalable;
            parsed.directories.push_back(directory);
        }
        theme = std::move(parsed);
        break;
    }
    const auto inserted = m_themes.emplace(name, std::move(theme)).first;
    return inserted->second ? &*inserted->second : nullptr;
}

// Orders the themes depth first. If A inherits B and C, and B inherits D, the pending list goes
// from A to B, C, then D, C, then C, which gives A, B, D, C and finally hicolor.
std::vector<const IconTheme::Theme*> IconTheme::chainLocked() const
{
    std::vector<const Theme*> chain;
    QStringList pending{m_themeName};
    QSet<QString> seen;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        // The seen set ends cycles of themes inheriting each other. hicolor is held back even when
        // it is inherited early or is the chosen theme, so that it comes last and only once.
        if (seen.contains(name) || name == hicolor)
            continue;
        seen.insert(name);
        if (const Theme* theme = themeLocked(name)) {
            chain.push_back(theme);
            pending = theme->inherits + pending;
        }
    }
    if (const Theme* theme = themeLocked(hicolor))
        chain.push_back(theme);
    return chain;
}

// Returns a folder's listing, reading it at most once until forgetThemeFiles(). The reference
// points into a QHash, so it may become invalid at the next call that inserts a listing.
const IconTheme::Listing& IconTheme::listingLocked(const QString& folder) const
{
    auto known = m_listings.find(folder);
    if (known != m_listings.end())
        return known.value();
    // A folder under a base folder is read only when its parent lists it. A theme's index names
    // every size and context it may have, hicolor's hundreds, and most are not installed under
    // most bases: trying to open each one was most of a new home's icon lookups.
    Listing listing;
    const qsizetype slash = folder.lastIndexOf(u'/');
    // The call recurses up to the base folder, which is read directly. For hicolor/48x48/apps it
    // consults the base, then hicolor, then 48x48; if 48x48 is absent, an empty listing is stored
    // for it and for apps without trying to open either. The test for being under a base also
    // guarantees that a slash was found.
    if (!isUnderBaseFolder(folder) || listingLocked(folder.left(slash)).folders.contains(folder.mid(slash + 1)))
        listing = readListing(folder);
    return m_listings.insert(folder, std::move(listing)).value();
}

std::optional<QHash<QString, std::uint16_t>> IconTheme::cachedImagesLocked(const QString& themeFolder,
                                                                           const QString& name) const
{
    auto known = m_caches.find(themeFolder);
    // A null pointer is stored when there is no usable cache, so opening it is not tried again for
    // each icon.
    if (known == m_caches.end())
        known = m_caches.emplace(themeFolder, IconThemeCache::open(themeFolder)).first;
    if (!known->second)
        return std::nullopt;
    // An empty optional and an empty hash differ: the first sends lookupLocked() to the folder
    // listings, the second says that this copy of the theme does not have the icon.
    auto images = known->second->images(name);
    // A damaged cache is set aside for good: the folders answer instead.
    if (!images)
        known->second.reset();
    return images;
}

bool IconTheme::isUnderBaseFolder(const QString& folder) const
{
    // The slash must come right after the base, so "/data/icons2/a" is not under "/data/icons".
    // The size test excludes the base itself, with or without a trailing slash, which is where the
    // recursion in listingLocked() stops.
    return std::any_of(m_baseFolders.begin(), m_baseFolders.end(), [&](const QString& base) {
        return !base.isEmpty() && folder.size() > base.size() + 1 && folder.startsWith(base)
            && folder.at(base.size()) == u'/';
    });
}

} // namespace quorbi::workspace
