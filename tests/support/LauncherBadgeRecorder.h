#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace quorbi {

// Records the launcher-entry signals on the session bus as a dock would see them, one line
// each: "<app uri> count=<n> visible=<0|1>".
class LauncherBadgeRecorder : public QObject {
    Q_OBJECT
public:
    LauncherBadgeRecorder();

    QStringList seen;

private slots:
    void update(const QDBusMessage& message);
};

} // namespace quorbi
