#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quorbi::workspace {

class IconThemeCache;

// Finds icon files by name in an icon theme, its inherited themes and hicolor, then in the
// pixmap folders; an absolute path names its file directly. Unlike QIcon::fromTheme it may be
// used from any thread: what it learns of the themes and folders is kept under a lock.
class IconTheme {
public:
    static constexpr int defaultSize = 128;

    // The theme the desktop names, as themeNameFor() chooses it with `publishedName` (the
    // name the session's settings service publishes), else Qt's theme name
    // (QIcon::themeName()). GUI thread only.
    static QString systemThemeName(const QString& publishedName = {});
    // The first installed (found in defaultBaseFolders()) of: `desktopName` (the name the
    // desktop session publishes; hicolor does not count, being every theme's last resort);
    // the gtk-icon-theme-name of $XDG_CONFIG_HOME/gtk-3.0/settings.ini, gtk-4.0/settings.ini
    // and ~/.gtkrc-2.0, which window-manager sessions without a settings service are set up
    // with; a full theme (Adwaita, then breeze). hicolor when none is installed.
    static QString themeNameFor(const QString& desktopName);
    // The theme names the user's GTK settings files give, in the order above.
    static QStringList gtkSettingsThemeNames();
    // ~/.icons, $XDG_DATA_HOME/icons and each $XDG_DATA_DIRS/*/icons, read from the environment.
    static QStringList defaultBaseFolders();
    static QStringList defaultPixmapFolders();

    explicit IconTheme(QString themeName, QStringList baseFolders = defaultBaseFolders(),
                       QStringList pixmapFolders = defaultPixmapFolders());
    ~IconTheme();
    IconTheme(const IconTheme&) = delete;
    IconTheme& operator=(const IconTheme&) = delete;

    const QString& themeName() const { return m_themeName; }

    // The PNG, SVG or XPM file of the icon whose pixel size is nearest `size` from above (the
    // largest below when none is as large; a scalable one counts as any size). The first theme
    // of the chain that has the icon at all answers. A relative name with "/" in it, or an
    // absolute path to nothing, gives nothing.
    std::optional<QString> lookup(const QString& name, int size = defaultSize) const;
    // Drops what lookups in a row kept of the themes' files: their indexes, caches and folder
    // listings (thousands of names in a full theme). Answers already found stay; the next new
    // lookup reads the files again.
    void forgetThemeFiles() const;

private:
    enum class DirectoryType { Fixed, Scalable, Threshold };
    struct Directory {
        QString path;
        int size = 0;
        int scale = 1;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        DirectoryType type = DirectoryType::Threshold;
    };
    struct Theme {
        QString name;
        QStringList inherits;
        std::vector<Directory> directories;
    };
    // What a folder holds: the names of its regular files and of its folders, through links.
    struct Listing {
        QSet<QString> files;
        QSet<QString> folders;
    };

    // Callers hold m_mutex.
    const Theme* themeLocked(const QString& name) const;
    std::vector<const Theme*> chainLocked() const;
    const Listing& listingLocked(const QString& folder) const;
    // The folders of the theme in `themeFolder` that hold `name`, with their file types, when
    // the theme folder has a current cache; nothing when it has to be read folder by folder.
    std::optional<QHash<QString, std::uint16_t>> cachedImagesLocked(const QString& themeFolder,
                                                                    const QString& name) const;
    bool isUnderBaseFolder(const QString& folder) const;
    std::optional<QString> lookupLocked(const QString& name, int size) const;
    static int distance(const Directory& directory, int size);
    static Listing readListing(const QString& folder);

    QString m_themeName;
    QStringList m_baseFolders;
    QStringList m_pixmapFolders;

    mutable std::mutex m_mutex;
    mutable std::map<QString, std::optional<Theme>> m_themes;
    mutable QHash<QString, Listing> m_listings;
    mutable std::map<QString, std::unique_ptr<IconThemeCache>> m_caches; // theme folder -> cache or null
    mutable QHash<QString, std::optional<QString>> m_found; // "size:name" -> file
};

} // namespace quorbi::workspace
