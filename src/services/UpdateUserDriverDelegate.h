#pragma once

#include "platform/desktop/LauncherEntryEmitter.h"
#include "platform/desktop/Notifications.h"
#include "platform/update/UserDriverDelegate.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>

namespace quorbi {

class ActivationPolicy;

// Makes an update noticeable for a program that lives in the tray: while an update is shown the
// program counts as a regular application; an update found by a scheduled check also gets our
// launcher badge "1" and one desktop notification, whose click emits notificationTapped. The
// user's attention to the update takes both away; the end of the session clears the badge and
// returns to the tray unless shouldShowDockIcon says otherwise. GUI thread.
class UpdateUserDriverDelegate : public QObject, public update::UserDriverDelegate {
    Q_OBJECT
public:
    static inline const QString notificationTitle = QStringLiteral("A new Quorbi update is available");
    // What the notification's id stands for: the one update notification there is.
    static inline const QString requestIdentifier = QStringLiteral("QuorbiUpdateCheck");

    // `policy` must outlive the delegate. shouldShowDockIcon starts absent.
    UpdateUserDriverDelegate(ActivationPolicy& policy, QDBusConnection bus, QObject* parent = nullptr);

    std::function<bool()> shouldShowDockIcon;

    bool supportsGentleScheduledUpdateReminders() const override { return true; }
    void willShowUpdate(const QString& displayVersion, bool userInitiated) override;
    void didAttendToUpdate() override;
    void willFinishUpdateSession() override;

    // The id of the notification last shown, 0 when none.
    quint32 notificationId() const { return m_notificationId; }

signals:
    // The user clicked the update notification.
    void notificationTapped();

private:
    void actionInvoked(quint32 id, const QString& actionKey);

    ActivationPolicy& m_policy;
    desktop::LauncherEntryEmitter m_badge;
    desktop::Notifications m_notifications;
    quint32 m_notificationId = 0;
};

} // namespace quorbi
