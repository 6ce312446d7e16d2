#pragma once

#include "shared/workspace/WorkspaceIconProvider.h"

#include <QHash>
#include <QStringList>

#include <mutex>

namespace quorbi {

// A WorkspaceIconProvider for tests: answers the icons it was given and nothing for the rest,
// and remembers every lookup in order ("app:<id>", "appPath:<path>", "path:<path>").
class FakeWorkspaceIconProvider : public WorkspaceIconProvider {
public:
    void setApplicationIcon(const QString& bundleIdentifier, const QByteArray& png);
    void setApplicationIconForPath(const QString& appPath, const QByteArray& png);
    void setPathIcon(const QString& path, const QByteArray& png);

    std::optional<QByteArray> applicationIconData(const QString& bundleIdentifier) const override;
    std::optional<QByteArray> applicationIconDataForPath(const QString& appPath) const override;
    std::optional<QByteArray> iconDataForPath(const QString& path) const override;

    QStringList lookups() const;

private:
    void remember(const QString& lookup) const;
    static std::optional<QByteArray> find(const QHash<QString, QByteArray>& icons, const QString& key);

    QHash<QString, QByteArray> m_applications;
    QHash<QString, QByteArray> m_applicationPaths;
    QHash<QString, QByteArray> m_paths;
    // Lookups may come from several threads at once (services render icons on workers).
    // A copy of the fake gets a lock of its own.
    struct Lock {
        Lock() = default;
        Lock(const Lock&) { }
        Lock& operator=(const Lock&) { return *this; }
        std::mutex mutex;
    };
    mutable Lock m_lock;
    mutable QStringList m_lookups;
};

} // namespace quorbi
