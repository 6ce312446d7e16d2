#include "support/LauncherBadgeRecorder.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QVariantMap>

namespace quorbi {

LauncherBadgeRecorder::LauncherBadgeRecorder()
{
    QDBusConnection::sessionBus().connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                          QStringLiteral("Update"), this, SLOT(update(QDBusMessage)));
}

void LauncherBadgeRecorder::update(const QDBusMessage& message)
{
    if (message.arguments().size() != 2)
        return;
    const QVariantMap properties = qdbus_cast<QVariantMap>(message.arguments().at(1));
    seen << QStringLiteral("%1 count=%2 visible=%3")
                .arg(message.arguments().at(0).toString())
                .arg(properties.value(QStringLiteral("count")).toLongLong())
                .arg(properties.value(QStringLiteral("count-visible")).toBool() ? 1 : 0);
}

} // namespace quorbi
