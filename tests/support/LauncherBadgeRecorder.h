#pragma once

#include "platform/desktop/LauncherEntryBadges.h"

#include <QObject>
#include <QStringList>

namespace quorbi {

// Our launcher badge as a dock sees it, through the program's own launcher-entry listener: one
// line per update of our entry, "<app uri> count=<n> visible=<0|1>".
class LauncherBadgeRecorder : public QObject {
    Q_OBJECT
public:
    LauncherBadgeRecorder();

    bool isListening() const { return m_badges.isListening(); }
    QStringList seen;

private:
    desktop::LauncherEntryBadges m_badges;
};

} // namespace quorbi
