/*
 * Plays the notification service on its own bus connection. Incoming method calls reach the
 * exported slots, which store their arguments for the test to read; signals go out only when a
 * test calls one of the emit functions. The free function at the end sends the same kind of signal
 * from a second, short-lived connection, so it arrives with a different sender.
 */
#include "support/FakeNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace quorbi {

namespace {

const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FakeNotificationServer::FakeNotificationServer(const QString& connectionName)
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    , m_connectionName(connectionName)
{
    if (!m_bus.isConnected())
        return;
    // The object is exported before the name is claimed, so a client that sees the name can
    // already call it. If the export fails, the name is not requested.
    m_running = m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots)
        && m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotificationServer::~FakeNotificationServer()
{
    if (m_bus.isConnected()) {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(path);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void FakeNotificationServer::emitActionInvoked(quint32 id, const QString& action)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("ActionInvoked"));
    signal << id << action;
    m_bus.send(signal);
}

void FakeNotificationServer::emitNotificationClosed(quint32 id, quint32 reason)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    m_bus.send(signal);
}

quint32 FakeNotificationServer::Notify(const QString& appName, quint32 replacesId, const QString& appIcon,
                                       const QString& summary, const QString& body, const QStringList& actions,
                                       const QVariantMap& /*hints*/, int expireTimeout)
{
    // The error reply answers the call, so Qt does not send the 0 returned after it. Nothing is
    // recorded and no id is used up.
    if (m_failNotify) {
        sendErrorReply(QStringLiteral("org.freedesktop.Notifications.Error.Refused"),
                       QStringLiteral("notifications are off"));
        return 0;
    }
    // A replacement keeps the id the caller passed, without checking that it was ever handed out.
    // New ids start at 42, since the counter starts at 41 and is raised first.
    const quint32 id = replacesId != 0 ? replacesId : ++m_nextId;
    m_notified.append({appName, replacesId, appIcon, summary, body, actions, expireTimeout, id});
    return id;
}

void FakeNotificationServer::CloseNotification(quint32 id)
{
    m_closed.append(id);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

void sendForgedActionInvoked(quint32 id, const QString& action)
{
    const QString name = QStringLiteral("forger");
    {
        // The inner block ends this handle's life before the connection's name is dropped, so no
        // copy here keeps the connection open.
        QDBusConnection forger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("ActionInvoked"));
        signal << id << action;
        forger.send(signal);
        // A blocking round trip: the bus handles one connection's messages in order, so once this
        // reply is in, the signal has been taken up and disconnecting cannot lose it.
        forger.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    QDBusConnection::disconnectFromBus(name);
}

} // namespace quorbi
