#include "platform/workspace/IconThemeCache.h"

#include <sys/stat.h>

#include <cstring>

namespace quorbi::workspace {

namespace {

// The layout (all numbers big-endian): a header of major and minor version (16 bits each), the
// offset of the hash and of the folder list; the folder list is a count and an offset per
// folder's name; the hash is a bucket count and an offset per bucket of its first icon; an icon
// is the offset of the next in its bucket, of its name and of its image list; an image list is
// a count and per image a folder index, the suffix bits and an offset of data we do not read.
constexpr std::uint16_t majorVersion = 1;
constexpr std::uint32_t none = 0xffffffff;
constexpr qint64 headerSize = 12;
constexpr qint64 iconSize = 12;
constexpr qint64 imageSize = 8;

// The bucket hash the cache's writer uses: over signed chars, so names beyond ASCII land where
// it put them.
std::uint32_t nameHash(const QByteArray& name)
{
    std::uint32_t hash = 0;
    for (const char c : name)
        hash = (hash << 5) - hash + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash;
}

} // namespace

std::unique_ptr<IconThemeCache> IconThemeCache::open(const QString& themeFolder)
{
    const QString path = themeFolder + QStringLiteral("/icon-theme.cache");
    struct stat cache { };
    struct stat folder { };
    if (::stat(QFile::encodeName(path).constData(), &cache) != 0 || !S_ISREG(cache.st_mode)
        || ::stat(QFile::encodeName(themeFolder).constData(), &folder) != 0)
        return nullptr;
    // Whole seconds, as the writer's own readers compare them: a folder written in the same
    // second as its cache counts as cached.
    if (folder.st_mtime > cache.st_mtime || cache.st_size < headerSize)
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 size = file->size();
    const uchar* data = size >= headerSize ? file->map(0, size) : nullptr;
    if (!data)
        return nullptr;
    std::unique_ptr<IconThemeCache> result(new IconThemeCache(std::move(file), data, size));
    if (result->card16(0) != majorVersion)
        return nullptr;
    return result;
}

IconThemeCache::IconThemeCache(std::unique_ptr<QFile> file, const uchar* data, qint64 size)
    : m_file(std::move(file))
    , m_data(data)
    , m_size(size)
{
}

std::optional<QHash<QString, std::uint16_t>> IconThemeCache::images(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    const std::optional<std::uint32_t> hashOffset = card32(4);
    if (!hashOffset)
        return std::nullopt;
    const std::optional<std::uint32_t> buckets = card32(*hashOffset);
    if (!buckets || *buckets == 0)
        return std::nullopt;
    std::optional<std::uint32_t> icon = card32(qint64(*hashOffset) + 4 + 4 * qint64(nameHash(utf8) % *buckets));
    // A chain can be no longer than the icons the file has room for; a longer one loops.
    for (qint64 steps = m_size / iconSize; icon && *icon != none; --steps) {
        if (steps <= 0)
            return std::nullopt;
        const std::optional<std::uint32_t> nameOffset = card32(qint64(*icon) + 4);
        const std::optional<QByteArray> iconName = nameOffset ? string(*nameOffset) : std::nullopt;
        if (!iconName)
            return std::nullopt;
        if (*iconName != utf8) {
            icon = card32(*icon);
            continue;
        }
        const std::optional<std::uint32_t> listOffset = card32(qint64(*icon) + 8);
        const std::optional<std::uint32_t> count = listOffset ? card32(*listOffset) : std::nullopt;
        if (!count || qint64(*count) * imageSize > m_size)
            return std::nullopt;
        QHash<QString, std::uint16_t> found;
        for (std::uint32_t i = 0; i < *count; ++i) {
            const qint64 image = qint64(*listOffset) + 4 + qint64(i) * imageSize;
            const std::optional<std::uint16_t> index = card16(image);
            const std::optional<std::uint16_t> flags = card16(image + 2);
            const std::optional<QString> folder = index ? directory(*index) : std::nullopt;
            if (!flags || !folder)
                return std::nullopt;
            found[*folder] |= *flags & (Xpm | Svg | Png);
        }
        return found;
    }
    if (!icon)
        return std::nullopt;
    return QHash<QString, std::uint16_t>{};
}

std::optional<std::uint16_t> IconThemeCache::card16(qint64 offset) const
{
    if (offset < 0 || offset > m_size - 2)
        return std::nullopt;
    return static_cast<std::uint16_t>((m_data[offset] << 8) | m_data[offset + 1]);
}

std::optional<std::uint32_t> IconThemeCache::card32(qint64 offset) const
{
    if (offset < 0 || offset > m_size - 4)
        return std::nullopt;
    return (std::uint32_t(m_data[offset]) << 24) | (std::uint32_t(m_data[offset + 1]) << 16)
        | (std::uint32_t(m_data[offset + 2]) << 8) | std::uint32_t(m_data[offset + 3]);
}

std::optional<QByteArray> IconThemeCache::string(qint64 offset) const
{
    if (offset < 0 || offset >= m_size)
        return std::nullopt;
    const auto* start = reinterpret_cast<const char*>(m_data + offset);
    const void* end = std::memchr(start, '\0', static_cast<size_t>(m_size - offset));
    if (!end)
        return std::nullopt;
    return QByteArray(start, static_cast<const char*>(end) - start);
}

std::optional<QString> IconThemeCache::directory(std::uint16_t index) const
{
    const std::optional<std::uint32_t> listOffset = card32(8);
    const std::optional<std::uint32_t> count = listOffset ? card32(*listOffset) : std::nullopt;
    if (!count || index >= *count)
        return std::nullopt;
    const std::optional<std::uint32_t> nameOffset = card32(qint64(*listOffset) + 4 + 4 * qint64(index));
    const std::optional<QByteArray> name = nameOffset ? string(*nameOffset) : std::nullopt;
    if (!name)
        return std::nullopt;
    return QString::fromUtf8(*name);
}

} // namespace quorbi::workspace
