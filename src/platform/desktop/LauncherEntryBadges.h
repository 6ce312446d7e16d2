#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

namespace quorbi::desktop {

// What one program has published about one of its launcher entries so far.
struct LauncherEntry {
    // The publisher's unique bus name (":1.42").
    QString sender;
    // "application://<id>.desktop" as published.
    QString uri;
    // The desktop-file ID the URI names (the application identifier).
    QString identifier;
    std::optional<std::int64_t> count;
    bool countVisible = false;
};

// The counts running programs publish for their launcher entries on the session bus, with the
// signal com.canonical.Unity.LauncherEntry.Update(s app_uri, a{sv} properties), from any sender
// and any object path. An update may carry only the keys that changed, so properties are merged
// per (sender, URI); "count" (any integer type) and "count-visible" (boolean) are kept, other
// keys ignored. An entry goes when its sender leaves the bus.
//
// Bounded against a flood: at most `maxEntries` entries (the least recently updated goes first);
// URIs longer than `maxUriBytes`, URIs that are not "application://<id>.desktop" and signals of
// another signature are ignored.
//
// GUI thread.
class LauncherEntryBadges : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEntries = 256;
    static constexpr int maxUriBytes = 255;
    static inline const QString interfaceName = QStringLiteral("com.canonical.Unity.LauncherEntry");
    static inline const QString updateSignal = QStringLiteral("Update");

    // Listens on `bus` once started; the connection may be one that is not connected.
    explicit LauncherEntryBadges(QDBusConnection bus, QObject* parent = nullptr);
    ~LauncherEntryBadges() override;

    const QDBusConnection& bus() const { return m_bus; }

    // Subscribes to the signal. False, with the D-Bus error's text in `error`, when there is no
    // bus or the subscription is refused. Starting again once listening does nothing.
    bool start(QString* error = nullptr);
    bool isListening() const { return m_listening; }

    // Every entry, the least recently updated first.
    QList<LauncherEntry> entries() const { return m_entries; }

    // The identifier of "application://<id>.desktop"; nothing for any other form.
    static std::optional<QString> identifierFromUri(const QString& uri);

signals:
    // After an entry was added, changed or removed.
    void entriesChanged();

private slots:
    void handleUpdate(const QDBusMessage& message);

private:
    void senderLeft(const QString& sender);
    void watchSender(const QString& sender);
    void forgetSenderIfUnused(const QString& sender);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_listening = false;
    QList<LauncherEntry> m_entries;
};

} // namespace quorbi::desktop
