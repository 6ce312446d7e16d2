#pragma once

#include <QDBusConnection>
#include <QString>

namespace quorbi::desktop {

// Our own launcher badge: announces a count for our desktop entry with the launcher-entry
// signal that docks and panels listen to (com.canonical.Unity.LauncherEntry.Update). Only
// those that support it show it. GUI thread.
class LauncherEntryEmitter {
public:
    static inline const QString ownAppUri = QStringLiteral("application://quorbi.desktop");
    static inline const QString objectPath = QStringLiteral("/com/quorbi/LauncherEntry");

    explicit LauncherEntryEmitter(QDBusConnection bus, QString appUri = ownAppUri);

    // A label of digits shows that count; "" (or "0") hides the badge. False when the signal
    // could not be sent (no bus) or the label is not a count.
    bool setBadgeLabel(const QString& label) const;

private:
    QDBusConnection m_bus;
    QString m_appUri;
};

} // namespace quorbi::desktop
