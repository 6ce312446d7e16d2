/*
 * Turns a badge text into one D-Bus signal that carries the desktop entry's URI and a property
 * map, and sends it without waiting for any listener.
 */
#include "platform/desktop/LauncherEntryEmitter.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace quorbi::desktop {

LauncherEntryEmitter::LauncherEntryEmitter(QDBusConnection bus, QString appUri)
    : m_bus(std::move(bus))
    , m_appUri(std::move(appUri))
{
}

bool LauncherEntryEmitter::setBadgeLabel(const QString& label) const
{
    // An empty label keeps this zero and so sends the same as "0": count 0, not visible. "12"
    // sends 12 and visible; "-3" or "9+" returns false before a signal is built.
    qint64 count = 0;
    if (!label.isEmpty()) {
        bool isNumber = false;
        count = label.toLongLong(&isNumber);
        if (!isNumber || count < 0)
            return false;
    }
    QDBusMessage update = QDBusMessage::createSignal(objectPath, QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("count"), count);
    properties.insert(QStringLiteral("count-visible"), count > 0);
    update << m_appUri << properties;
    return m_bus.isConnected() && m_bus.send(update);
}

} // namespace quorbi::desktop
