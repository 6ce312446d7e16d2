/*
 * Turns changes of the badge listener into lines of text about the program's own entry, taken from
 * the end of the listener's list.
 */
#include "support/LauncherBadgeRecorder.h"

#include <QDBusConnection>

namespace quorbi {

LauncherBadgeRecorder::LauncherBadgeRecorder()
    : m_badges(QDBusConnection::sessionBus())
{
    m_badges.start();
    // Each update moves its entry to the end of the list.
    connect(&m_badges, &desktop::LauncherEntryBadges::entriesChanged, this, [this] {
        const QList<desktop::LauncherEntry> entries = m_badges.entries();
        // When another program's entry was updated last, there is nothing of ours to record.
        if (entries.isEmpty() || entries.last().uri != QLatin1String("application://quorbi.desktop"))
            return;
        const desktop::LauncherEntry& entry = entries.last();
        // An entry without a count is written as count=-1.
        seen << QStringLiteral("%1 count=%2 visible=%3")
                    .arg(entry.uri)
                    .arg(entry.count.value_or(-1))
                    .arg(entry.countVisible ? 1 : 0);
    });
}

} // namespace quorbi
