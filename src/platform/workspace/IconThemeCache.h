#pragma once

#include <QFile>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi::workspace {

// The icon-theme.cache that gtk-update-icon-cache writes into a theme folder: for every icon
// name, which of the theme's folders hold a file of it, and of which types. One hash probe in a
// mapped file answers what would otherwise take reading every folder of the theme (a full theme
// has thousands of files in hundreds of folders).
class IconThemeCache {
public:
    // The file types a folder holds an icon as.
    enum Suffix : std::uint16_t { Xpm = 1, Svg = 2, Png = 4 };

    // The cache of `themeFolder`; null when there is none, it cannot be read, it is of another
    // version or the folder changed after it was written (then it may miss what was added).
    static std::unique_ptr<IconThemeCache> open(const QString& themeFolder);

    IconThemeCache(const IconThemeCache&) = delete;
    IconThemeCache& operator=(const IconThemeCache&) = delete;

    // The folders (relative to the theme folder, as its index names them) that hold `name`,
    // each with the Suffix bits of its files; empty when none does. Nothing when the file is
    // damaged where the answer lies: the file is outside input, and no offset in it is trusted.
    std::optional<QHash<QString, std::uint16_t>> images(const QString& name) const;

private:
    IconThemeCache(std::unique_ptr<QFile> file, const uchar* data, qint64 size);

    std::optional<std::uint16_t> card16(qint64 offset) const;
    std::optional<std::uint32_t> card32(qint64 offset) const;
    // The NUL-terminated string at `offset`; nothing when it runs past the end.
    std::optional<QByteArray> string(qint64 offset) const;
    std::optional<QString> directory(std::uint16_t index) const;

    std::unique_ptr<QFile> m_file;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
};

} // namespace quorbi::workspace
