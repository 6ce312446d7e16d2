/*
 * Answers icon requests by two routes. An application identifier goes through the resolver to a
 * desktop entry and from there to a picture, while a path goes straight to the icon lookup. The
 * methods returning bytes pass their result through encode, and those returning a QImage skip that
 * step. A missing entry or picture travels on as an empty optional, so callers need to check just
 * the final result.
 */
#include "services/DesktopIconProvider.h"

#include "platform/workspace/DesktopEntries.h"

namespace quorbi {

DesktopIconProvider::DesktopIconProvider(std::shared_ptr<const workspace::AppResolver> resolver,
                                         std::shared_ptr<const workspace::Icons> icons)
    : m_resolver(std::move(resolver))
    , m_icons(std::move(icons))
{
}

std::shared_ptr<DesktopIconProvider> DesktopIconProvider::makeDefault(const QString& publishedThemeName)
{
    auto theme = std::make_shared<workspace::IconTheme>(workspace::IconTheme::systemThemeName(publishedThemeName));
    return std::make_shared<DesktopIconProvider>(std::make_shared<workspace::AppResolver>(),
                                                 std::make_shared<workspace::Icons>(std::move(theme)));
}

std::optional<QByteArray> DesktopIconProvider::applicationIconData(const QString& bundleIdentifier) const
{
    return encode(applicationImage(bundleIdentifier));
}

std::optional<QByteArray> DesktopIconProvider::applicationIconDataForPath(const QString& appPath) const
{
    return iconDataForPath(appPath);
}

std::optional<QByteArray> DesktopIconProvider::iconDataForPath(const QString& path) const
{
    return encode(m_icons->imageForPath(path, iconSize));
}

std::optional<QImage> DesktopIconProvider::applicationImage(const QString& bundleIdentifier) const
{
    const auto entry = m_resolver->resolve(bundleIdentifier);
    if (!entry)
        return std::nullopt;
    return entryImage(*entry);
}

std::optional<QImage> DesktopIconProvider::terminalAppIcon(const std::optional<QString>& bundleIdentifier) const
{
    // Absent and empty identifiers both take the first branch, so the dereference is reached only
    // when a value is present.
    const QString identifier =
        bundleIdentifier.value_or(QString()).isEmpty() ? workspace::AppResolver::terminalIdentifier : *bundleIdentifier;
    auto entry = m_resolver->resolve(identifier);
    // An identifier that resolves to nothing falls back to the default terminal, so a terminal
    // that is no longer installed still gets a picture.
    if (!entry)
        entry = m_resolver->resolve(workspace::AppResolver::terminalIdentifier);
    if (!entry)
        return std::nullopt;
    return entryImage(*entry);
}

std::optional<QImage> DesktopIconProvider::entryImage(const workspace::DesktopEntry& entry) const
{
    // The icon named by the entry wins. The picture for the entry's own file is tried only when
    // that lookup finds nothing and the entry has a file.
    if (auto image = m_icons->imageForIcon(entry.icon, iconSize))
        return image;
    if (entry.hasFile())
        return m_icons->imageForPath(entry.filePath, iconSize);
    return std::nullopt;
}

std::optional<QByteArray> DesktopIconProvider::encode(const std::optional<QImage>& image)
{
    if (!image)
        return std::nullopt;
    return workspace::Icons::resizedPNGData(*image, iconSize, iconSize);
}

} // namespace quorbi
