#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorbi {

// Where imported shortcuts and custom entries get their icons from: the desktop's own icons for
// applications, files and folders, as PNG bytes. Icons of these kinds are never taken from a
// configuration document, because they belong to the machine the document is applied on.
// Every lookup answers nothing when no icon can be made (no such application, a missing path,
// an image that cannot be encoded); none of them fails otherwise.
class WorkspaceIconProvider {
public:
    virtual ~WorkspaceIconProvider() = default;

    // The icon of the application with this identifier (a desktop-file ID).
    virtual std::optional<QByteArray> applicationIconData(const QString& bundleIdentifier) const = 0;
    // The icon of the application at this path (a desktop file or an executable).
    virtual std::optional<QByteArray> applicationIconDataForPath(const QString& appPath) const = 0;
    // The icon the desktop shows for the file or folder at this path.
    virtual std::optional<QByteArray> iconDataForPath(const QString& path) const = 0;
};

} // namespace quorbi
