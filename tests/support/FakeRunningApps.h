#pragma once

#include "platform/x11/RunningAppsSource.h"

namespace quorbi {

// Running programs set by a test; setting them announces the change at once.
class FakeRunningApps final : public x11::RunningAppsSource {
    Q_OBJECT
public:
    using RunningAppsSource::RunningAppsSource;

    QList<x11::RunningApplication> runningApplications() const override { return m_apps; }

    void setApplications(QList<x11::RunningApplication> apps)
    {
        m_apps = std::move(apps);
        emit applicationsChanged();
    }

    // A regular program with a desktop entry.
    static x11::RunningApplication app(const QString& id, const QString& name, qint64 pid = 0)
    {
        return x11::RunningApplication{id, name, true, pid};
    }

private:
    QList<x11::RunningApplication> m_apps;
};

} // namespace quorbi
