/*
 * Keeps the badge counts that other programs announce by D-Bus signal, one entry per sender and
 * URI. start subscribes and creates the service watcher, handleUpdate checks each signal and
 * merges it into m_entries, and watchSender arranges for senderLeft to drop the entries of a
 * sender that quits. The list and the watched names must change together: a sender is watched
 * while it has an entry and released when its last one goes.
 */
#include "platform/desktop/LauncherEntryBadges.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMetaType>
#include <QVariantMap>

#include <algorithm>
#include <limits>

namespace quorbi::desktop {

namespace {

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
const QString updateSignature = QStringLiteral("sa{sv}");

QString errorText(const QDBusError& error)
{
    // An unset QDBusError has neither message nor name, so the fixed text keeps the caller's error
    // from being empty.
    if (!error.message().isEmpty())
        return error.message();
    if (!error.name().isEmpty())
        return error.name();
    return QStringLiteral("not connected to the session bus");
}

// Publishers differ in which integer type they send a count as.
std::optional<std::int64_t> integerValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    // Values beyond the signed range are capped: 18446744073709551615 becomes 9223372036854775807,
    // where a plain cast would give -1.
    case QMetaType::ULongLong:
        return static_cast<std::int64_t>(
            std::min<qulonglong>(value.toULongLong(), std::numeric_limits<std::int64_t>::max()));
    default:
        return std::nullopt;
    }
}

} // namespace

LauncherEntryBadges::LauncherEntryBadges(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

LauncherEntryBadges::~LauncherEntryBadges()
{
    // These arguments must match the connect call in start, or the subscription is not found.
    if (m_listening)
        m_bus.disconnect(QString(), QString(), interfaceName, updateSignal, this, SLOT(handleUpdate(QDBusMessage)));
}

bool LauncherEntryBadges::start(QString* error)
{
    if (m_listening)
        return true;
    if (!m_bus.isConnected()) {
        if (error)
            *error = errorText(m_bus.lastError());
        return false;
    }
    // A slot that takes only the message matches every signature; the handler checks it.
    if (!m_bus.connect(QString(), QString(), interfaceName, updateSignal, this, SLOT(handleUpdate(QDBusMessage)))) {
        if (error)
            *error = errorText(m_bus.lastError());
        return false;
    }
    // Created only after the subscription succeeded, so a failed start leaves no watcher behind
    // and can be tried again.
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &LauncherEntryBadges::senderLeft);
    m_listening = true;
    return true;
}

std::optional<QString> LauncherEntryBadges::identifierFromUri(const QString& uri)
{
    static const QString prefix = QStringLiteral("application://");
    static const QString suffix = QStringLiteral(".desktop");
    if (!uri.startsWith(prefix) || !uri.endsWith(suffix) || uri.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    return uri.mid(prefix.size(), uri.size() - prefix.size() - suffix.size());
}

void LauncherEntryBadges::handleUpdate(const QDBusMessage& message)
{
    if (message.signature() != updateSignature)
        return;
    const QList<QVariant> arguments = message.arguments();
    const QString sender = message.service();
    // Entries are found and removed by sender, so a message without one could never be cleaned up.
    if (arguments.size() != 2 || sender.isEmpty())
        return;
    const QString uri = arguments.at(0).toString();
    // The limit counts UTF-8 bytes, not QString units: 200 letters "é" are 400 bytes and are
    // refused.
    if (uri.toUtf8().size() > maxUriBytes)
        return;
    const std::optional<QString> identifier = identifierFromUri(uri);
    if (!identifier)
        return;
    // Qt delivers the a{sv} argument as a QDBusArgument inside the variant, which qdbus_cast
    // unpacks.
    const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.at(1));

    // The entry moves to the end: the list stays in the order of the latest update.
    LauncherEntry entry;
    const auto existing = std::find_if(m_entries.begin(), m_entries.end(), [&](const LauncherEntry& candidate) {
        return candidate.sender == sender && candidate.uri == uri;
    });
    const bool isNew = existing == m_entries.end();
    if (isNew) {
        entry.sender = sender;
        entry.uri = uri;
        entry.identifier = *identifier;
    } else {
        // Copied before the erase destroys it. Starting from the old values is what merges: after
        // count 5 and visible, an update with only count-visible false leaves count 5, hidden.
        entry = *existing;
        m_entries.erase(existing);
    }
    if (const auto count = properties.constFind(QStringLiteral("count")); count != properties.constEnd()) {
        // A value of another type leaves the earlier count in place.
        if (const auto value = integerValue(*count))
            entry.count = *value;
    }
    if (const auto visible = properties.constFind(QStringLiteral("count-visible")); visible != properties.constEnd()) {
        if (visible->metaType().id() == QMetaType::Bool)
            entry.countVisible = visible->toBool();
    }

    QStringList evictedSenders;
    // Makes room before the append. With 256 entries, a new one pushes out the first, while an
    // update has already taken its own out and evicts nothing.
    while (m_entries.size() >= maxEntries) {
        evictedSenders << m_entries.first().sender;
        m_entries.removeFirst();
    }
    m_entries.append(entry);
    // Done after the append, so a sender whose old entry was evicted for its own new one is still
    // in use and stays watched.
    for (const QString& evicted : evictedSenders)
        forgetSenderIfUnused(evicted);
    if (isNew)
        watchSender(sender);
    emit entriesChanged();
}

void LauncherEntryBadges::watchSender(const QString& sender)
{
    // A sender that publishes a second URI is watched already and needs no second query.
    if (m_watcher->watchedServices().contains(sender))
        return;
    m_watcher->addWatchedService(sender);
    // A sender may have left before the watch was in place (one that sends a single update and
    // quits): ask the bus, after the watch, whether it is still there.
    QDBusMessage call = QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("NameHasOwner"));
    call << sender;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, sender](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<bool> reply = *finished;
        finished->deleteLater();
        // Only a clear "no owner" drops the sender. After a failed call its entries stay, and the
        // watch still covers its departure.
        if (reply.isValid() && !reply.value())
            senderLeft(sender);
    });
}

void LauncherEntryBadges::senderLeft(const QString& sender)
{
    // Both the watcher and the query in watchSender can report the same departure. The second call
    // removes nothing and emits no signal.
    const qsizetype removed = m_entries.removeIf([&](const LauncherEntry& entry) { return entry.sender == sender; });
    if (m_watcher)
        m_watcher->removeWatchedService(sender);
    if (removed > 0)
        emit entriesChanged();
}

void LauncherEntryBadges::forgetSenderIfUnused(const QString& sender)
{
    // One sender can have entries for several URIs, so the watch ends only with the last of them.
    const bool used = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                  [&](const LauncherEntry& entry) { return entry.sender == sender; });
    if (!used && m_watcher)
        m_watcher->removeWatchedService(sender);
}

} // namespace quorbi::desktop
