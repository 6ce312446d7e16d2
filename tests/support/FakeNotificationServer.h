#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quorbi {

// A desktop notification server on the private session bus: owns org.freedesktop.Notifications
// on a connection of its own, records what it is asked and can send the signals a real server
// sends when the user clicks or closes a notification.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notified {
        QString appName;
        quint32 replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        int expireTimeout;
        quint32 id;
    };

    // Connects to the session bus under its own connection name; see isRunning.
    explicit FakeNotificationServer(const QString& connectionName = QStringLiteral("fake-notification-server"));
    ~FakeNotificationServer() override;

    bool isRunning() const { return m_running; }
    QString uniqueName() const { return m_bus.baseService(); }

    // When set, Notify answers with an error.
    void failNotify(bool fail) { m_failNotify = fail; }

    const QList<Notified>& notified() const { return m_notified; }
    const QList<quint32>& closed() const { return m_closed; }

    void emitActionInvoked(quint32 id, const QString& action);
    void emitNotificationClosed(quint32 id, quint32 reason);

public slots:
    quint32 Notify(const QString& appName, quint32 replacesId, const QString& appIcon, const QString& summary,
                   const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(quint32 id);
    QStringList GetCapabilities();

private:
    QDBusConnection m_bus;
    QString m_connectionName;
    bool m_running = false;
    bool m_failNotify = false;
    quint32 m_nextId = 41;
    QList<Notified> m_notified;
    QList<quint32> m_closed;
};

// Sends the server's signals from a connection that is not the server's, as another program
// on the bus could.
void sendForgedActionInvoked(quint32 id, const QString& action);

} // namespace quorbi
