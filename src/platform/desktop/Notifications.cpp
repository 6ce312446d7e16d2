/*
 * Talks to the notification server by D-Bus messages and hands each answer to a callback tied to a
 * context object. Both calls with a callback share one pattern: without a bus the error is queued
 * to the context, otherwise a watcher owned by the context waits for the reply. A successful
 * Notify reply also records who answered, and the slot for ActionInvoked compares every incoming
 * signal with that name before it emits its own signal.
 */
#include "platform/desktop/Notifications.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

namespace quorbi::desktop {

namespace {

QString describe(const QDBusError& error)
{
    return error.name() + QStringLiteral(": ") + error.message();
}

// Calls `onReply` with the finished call on the GUI thread, unless `context` is gone first.
void whenAnswered(const QDBusPendingCall& call, QObject* context, std::function<void(QDBusPendingCall&)> onReply)
{
    // Parenting the watcher to `context` is what cancels the callback: destroying `context`
    // deletes the watcher together with its connection.
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
                         onReply(*finished);
                         // Deferred, because the watcher is still emitting its own signal at this
                         // point.
                         finished->deleteLater();
                     });
}

QDBusError noBus(const QDBusConnection& bus)
{
    // The connection may hold no error of its own, so a fixed one stands in and the caller still
    // gets a usable text.
    const QDBusError error = bus.lastError();
    if (error.isValid())
        return error;
    return QDBusError(QDBusError::Disconnected, QStringLiteral("Not connected to a session bus"));
}

} // namespace

Notifications::Notifications(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // Any sender: the sender is checked against the server we talked to.
    if (m_bus.isConnected())
        m_bus.connect(QString(), path, service, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(QDBusMessage)));
}

void Notifications::checkServer(QObject* context, std::function<void(std::optional<QString>)> done)
{
    if (!m_bus.isConnected()) {
        const QString error = describe(noBus(m_bus));
        // Queued so that `done` runs after this function has returned, as it does with a real
        // reply; the call is dropped if `context` is destroyed first.
        QMetaObject::invokeMethod(
            context, [done = std::move(done), error] { done(error); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    // The question goes to the bus itself, not to the server, so asking does not start a server
    // that is installed but not running; that case comes back as an error.
    ask << service;
    whenAnswered(m_bus.asyncCall(ask), context, [done = std::move(done)](QDBusPendingCall& call) {
        if (call.isError())
            done(describe(call.error()));
        else
            done(std::nullopt);
    });
}

void Notifications::notify(const Notification& notification, quint32 replacesId, QObject* context,
                           std::function<void(std::optional<quint32>, const QString&)> done)
{
    if (!m_bus.isConnected()) {
        const QString error = describe(noBus(m_bus));
        QMetaObject::invokeMethod(
            context, [done = std::move(done), error] { done(std::nullopt, error); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // Order and types form the signature the server expects, susssasa{sv}i; the empty map is the
    // hints.
    call << notification.appName << replacesId << notification.appIcon << notification.summary << notification.body
         << notification.actions << QVariantMap() << notification.expireTimeout;
    // The watcher belongs to `context`, which may outlive this object, so the reply must check
    // before it touches a member.
    QPointer<Notifications> self(this);
    whenAnswered(m_bus.asyncCall(call), context, [self, done = std::move(done)](QDBusPendingCall& pending) {
        const QDBusPendingReply<quint32> reply(pending);
        if (reply.isError()) {
            done(std::nullopt, describe(reply.error()));
            return;
        }
        if (self)
            self->m_server = reply.reply().service();
        done(reply.value(), QString());
    });
}

void Notifications::close(quint32 id)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("CloseNotification"));
    call << id;
    m_bus.send(call);
}

void Notifications::onActionInvoked(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // Until a first Notify has been answered there is no server to compare with, and every action
    // is dropped.
    if (m_server.isEmpty() || message.service() != m_server || arguments.size() != 2)
        return;
    emit actionInvoked(arguments.at(0).toUInt(), arguments.at(1).toString());
}

} // namespace quorbi::desktop
