#pragma once

#include "platform/workspace/AppResolver.h"
#include "platform/workspace/Icons.h"
#include "shared/workspace/WorkspaceIconProvider.h"

#include <QImage>

#include <memory>
#include <optional>

namespace quorbi {

// The desktop's icons for applications, files and folders as 128 x 128 PNG data: application
// identifiers resolve through the AppResolver (aliases and roles included), pictures come from
// the icon theme. Safe to use from any thread.
class DesktopIconProvider : public WorkspaceIconProvider {
public:
    static constexpr int iconSize = workspace::Icons::iconSize;

    DesktopIconProvider(std::shared_ptr<const workspace::AppResolver> resolver,
                        std::shared_ptr<const workspace::Icons> icons);

    // The desktop's own: the environment's applications folders and the theme the desktop
    // names (`publishedThemeName`, what the session's settings service publishes, when there
    // is one; see IconTheme::systemThemeName). GUI thread only (the theme name is read there).
    static std::shared_ptr<DesktopIconProvider> makeDefault(const QString& publishedThemeName = {});

    std::optional<QByteArray> applicationIconData(const QString& bundleIdentifier) const override;
    std::optional<QByteArray> applicationIconDataForPath(const QString& appPath) const override;
    std::optional<QByteArray> iconDataForPath(const QString& path) const override;

    // The application's picture, not resized or encoded.
    std::optional<QImage> applicationImage(const QString& bundleIdentifier) const;

    // The picture of a terminal: the given one (an absent or empty identifier means the
    // default terminal's role), else the default terminal's; nothing when there is no terminal.
    std::optional<QImage> terminalAppIcon(const std::optional<QString>& bundleIdentifier) const;

    const workspace::AppResolver& resolver() const { return *m_resolver; }
    const workspace::Icons& icons() const { return *m_icons; }

private:
    std::optional<QImage> entryImage(const workspace::DesktopEntry& entry) const;
    static std::optional<QByteArray> encode(const std::optional<QImage>& image);

    std::shared_ptr<const workspace::AppResolver> m_resolver;
    std::shared_ptr<const workspace::Icons> m_icons;
};

} // namespace quorbi
