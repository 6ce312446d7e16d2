#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QUuid>
#include <QVariantMap>

namespace quorbi::testing {

// A program of its own on the session bus that publishes launcher-entry updates: a second
// connection of the test process, with its own unique name, until it leaves.
class LauncherEntryPublisher {
public:
    static inline const QString interfaceName = QStringLiteral("com.canonical.Unity.LauncherEntry");

    LauncherEntryPublisher()
        : m_name(QStringLiteral("publisher-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name))
    {
    }
    ~LauncherEntryPublisher() { leave(); }
    LauncherEntryPublisher(const LauncherEntryPublisher&) = delete;
    LauncherEntryPublisher& operator=(const LauncherEntryPublisher&) = delete;

    bool isConnected() const { return m_bus.isConnected(); }
    QString uniqueName() const { return m_bus.baseService(); }

    // Update(uri, properties) from the object path `path`.
    bool send(const QString& uri, const QVariantMap& properties, const QString& path = QStringLiteral("/"))
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interfaceName, QStringLiteral("Update"));
        signal << uri << properties;
        return m_bus.send(signal);
    }
    // The same for "application://<id>.desktop".
    bool publish(const QString& id, const QVariantMap& properties)
    {
        return send(QStringLiteral("application://%1.desktop").arg(id), properties);
    }
    bool publishCount(const QString& id, qint64 count)
    {
        return publish(id, {{QStringLiteral("count"), count}, {QStringLiteral("count-visible"), true}});
    }

    void leave()
    {
        // The connection closes only once no handle to it is left.
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_name);
    }

private:
    QString m_name;
    QDBusConnection m_bus;
};

} // namespace quorbi::testing
