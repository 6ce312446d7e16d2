#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorbi::desktop {

// Desktop notifications through the notification server on the session bus
// (org.freedesktop.Notifications). Every call is asynchronous; answers come back on the GUI
// thread unless the given context is gone. The server's signals reach every client on the bus,
// so actions are passed on only when they come from the server that took our last notification.
class Notifications : public QObject {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    struct Notification {
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        // Pairs of key and label; the key "default" is a click on the notification itself.
        QStringList actions;
        // -1: the server decides.
        int expireTimeout = -1;
    };

    explicit Notifications(QDBusConnection bus, QObject* parent = nullptr);

    // Whether a notification server is there: `done` gets nothing when one owns the name, else
    // the D-Bus error ("name: message").
    void checkServer(QObject* context, std::function<void(std::optional<QString> error)> done);
    // Shows a notification, replacing `replacesId` when that one is still shown (0: none).
    // `done` gets the new id, or the D-Bus error.
    void notify(const Notification& notification, quint32 replacesId, QObject* context,
                std::function<void(std::optional<quint32> id, const QString& error)> done);
    void close(quint32 id);

signals:
    void actionInvoked(quint32 id, const QString& actionKey);

private slots:
    void onActionInvoked(const QDBusMessage& message);

private:
    QDBusConnection m_bus;
    // The unique bus name of the server that answered our last Notify.
    QString m_server;
};

} // namespace quorbi::desktop
