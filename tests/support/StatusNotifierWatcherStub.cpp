/*
 * Plays the desktop's tray watcher on a given bus connection: publish() exports the object, and
 * each item registration is then stored with its sender and arrival time.
 */
#include "support/StatusNotifierWatcherStub.h"

#include <QDBusMessage>

StatusNotifierWatcherStub::StatusNotifierWatcherStub(QObject* parent)
    : QObject(parent)
{
    m_clock.start();
}

bool StatusNotifierWatcherStub::publish(QDBusConnection connection)
{
    // The object is exported before the name is claimed, so a client that sees the service appear
    // can already call it.
    return connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                         | QDBusConnection::ExportAllProperties)
        && connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

QStringList StatusNotifierWatcherStub::registeredStatusNotifierItems() const
{
    QStringList services;
    for (const Registration& registration : m_registrations)
        services << registration.service;
    return services;
}

void StatusNotifierWatcherStub::RegisterStatusNotifierItem(const QString& service)
{
    // message() has a meaning only during a D-Bus call; a direct C++ call records an empty sender.
    const QString sender = calledFromDBus() ? message().service() : QString();
    m_registrations.push_back({service, sender, m_clock.nsecsElapsed()});
    emit StatusNotifierItemRegistered(service);
}

void StatusNotifierWatcherStub::RegisterStatusNotifierHost(const QString&)
{
    emit StatusNotifierHostRegistered();
}
