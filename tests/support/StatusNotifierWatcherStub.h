#pragma once

// A StatusNotifierWatcher of the test's own on a private session bus: it reports a registered
// host, so Qt's tray icon exports itself as a StatusNotifierItem, and records every item that
// registers, with when it did.
#include <QDBusConnection>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <vector>

class StatusNotifierWatcherStub : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)

public:
    struct Registration {
        QString service; // as the item named itself
        QString sender; // its unique bus name
        qint64 elapsedNs = 0; // since the stub was made (or restart())
    };

    explicit StatusNotifierWatcherStub(QObject* parent = nullptr);

    // Takes the watcher's name and object on `connection`; false when the bus refused.
    bool publish(QDBusConnection connection);

    bool isStatusNotifierHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredStatusNotifierItems() const;

    const std::vector<Registration>& registrations() const { return m_registrations; }
    void clear() { m_registrations.clear(); }
    // Measures registrations from now on.
    void restart() { m_clock.restart(); }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    std::vector<Registration> m_registrations;
    QElapsedTimer m_clock;
};
