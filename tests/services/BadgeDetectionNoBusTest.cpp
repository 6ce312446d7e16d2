// Without a session bus: this binary runs with DBUS_SESSION_BUS_ADDRESS naming a socket that does
// not exist (an unset address could make the D-Bus library start a bus of its own under X11).
#include "platform/desktop/LauncherEntryBadges.h"
#include "platform/log/LogStore.h"
#include "services/BadgeDetectionService.h"
#include "shared/AppLogger.h"

#include "QtPrinters.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

TEST(BadgeDetectionWithoutBus, SaysSoOnceAndFindsNothing)
{
    ASSERT_TRUE(qgetenv("DBUS_SESSION_BUS_ADDRESS").contains("quorbi-no-such-bus"));
    log::LogStore::shared().clear();
    desktop::LauncherEntryBadges listener(QDBusConnection::sessionBus());
    BadgeDetectionService service(AppLogger::badge(), &listener);
    service.loadPrivateAPI();
    service.loadPrivateAPI();

    QStringList errors;
    for (const auto& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
        if (entry.category == QStringLiteral("badge")) {
            errors << entry.message;
            EXPECT_EQ(entry.level, log::LogLevel::Error);
        }
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Launcher-entry badges unavailable: ")))
        << errors.first().toStdString();
    EXPECT_GT(errors.first().size(), QStringLiteral("Launcher-entry badges unavailable: ").size())
        << "the D-Bus error follows";
    EXPECT_FALSE(listener.isListening());
    EXPECT_TRUE(service.detectBadges().isEmpty());
}

} // namespace
