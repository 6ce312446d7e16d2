/*
 * Follows an update session from showing the update to its end, switching the activation policy,
 * the badge and the notification along the way. A scheduled find goes through two asynchronous
 * steps, a server check and then the delivery, and the id that comes back links later clicks and
 * closing to that notification.
 */
#include "services/UpdateUserDriverDelegate.h"

#include "services/ActivationPolicy.h"
#include "shared/AppLogger.h"

namespace quorbi {

UpdateUserDriverDelegate::UpdateUserDriverDelegate(ActivationPolicy& policy, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_policy(policy)
    , m_badge(bus)
    , m_notifications(bus)
{
    connect(&m_notifications, &desktop::Notifications::actionInvoked, this, &UpdateUserDriverDelegate::actionInvoked);
}

void UpdateUserDriverDelegate::willShowUpdate(const QString& displayVersion, bool userInitiated)
{
    if (m_policy.policy() != ActivationPolicy::Policy::regular)
        m_policy.setPolicy(ActivationPolicy::Policy::regular);
    // The policy change above applies to both kinds of check; a user who asked for the check needs
    // no further notice.
    if (userInitiated)
        return;
    m_badge.setBadgeLabel(QStringLiteral("1"));
    // Built now and captured by value, because displayVersion is a reference that may be gone when
    // the callback runs.
    const QString body = QStringLiteral("Version ") + displayVersion + QStringLiteral(" is now available");
    m_notifications.checkServer(this, [this, body](std::optional<QString> error) {
        if (error) {
            AppLogger::app().error("Update notification authorization failed: %@", *error);
            return;
        }
        desktop::Notifications::Notification notification;
        notification.appName = QStringLiteral("Quorbi");
        notification.appIcon = QStringLiteral("quorbi");
        notification.summary = notificationTitle;
        notification.body = body;
        // "default" is how notification servers report a click on the notification itself.
        notification.actions = {QStringLiteral("default"), QStringLiteral("Open")};
        // Passes the last id, 0 at first, so that a later update replaces the earlier notification
        // instead of adding another.
        m_notifications.notify(notification, m_notificationId, this,
                               [this](std::optional<quint32> id, const QString& failure) {
                                   if (!id) {
                                       AppLogger::app().error("Failed to deliver update notification: %@", failure);
                                       return;
                                   }
                                   m_notificationId = *id;
                               });
    });
}

void UpdateUserDriverDelegate::didAttendToUpdate()
{
    m_badge.setBadgeLabel(QString());
    if (m_notificationId != 0)
        m_notifications.close(m_notificationId);
}

void UpdateUserDriverDelegate::willFinishUpdateSession()
{
    m_badge.setBadgeLabel(QString());
    // Tested before the call, since calling an empty std::function throws.
    if (shouldShowDockIcon && shouldShowDockIcon())
        return;
    m_policy.setPolicy(ActivationPolicy::Policy::accessory);
}

void UpdateUserDriverDelegate::actionInvoked(quint32 id, const QString& actionKey)
{
    // Notification servers may signal clicks on other programs' notifications too, so the id must
    // match. Zero is refused separately, because m_notificationId is 0 until a first delivery
    // succeeds.
    if (id == 0 || id != m_notificationId || actionKey != QLatin1String("default"))
        return;
    emit notificationTapped();
}

} // namespace quorbi
