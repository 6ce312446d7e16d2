/*
 * Checks that a tray icon on a desktop without a tray logs a single notice however often it is
 * shown, and still holds the menu it was given.
 */
#include "platform/desktop/Tray.h"

#include "platform/log/LogStore.h"

#include "QtPrinters.h"

#include <QMenu>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Joins category, level and message into one text, so one comparison covers all three and also the
// number of entries.
QStringList appLog()
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
        lines << entry.category + u'|' + log::logLevelName(entry.level) + u'|' + entry.message;
    return lines;
}

// The offscreen platform has no tray, as a desktop without a StatusNotifierItem host or an
// XEmbed tray has none.
TEST(Tray, WithoutATraySaysSoOnceAndKeepsItsMenu)
{
    // The store is shared by the whole process, and entries from earlier tests would upset the
    // exact comparison below.
    log::LogStore::shared().clear();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::gray);
    desktop::Tray tray{QIcon(pixmap), QStringLiteral("Quorbi")};
    QMenu menu;
    tray.setMenu(&menu);

    ASSERT_FALSE(desktop::Tray::isAvailable());
    tray.show();
    tray.show();

    EXPECT_EQ(tray.menu(), &menu);
    EXPECT_EQ(appLog(),
              QStringList{QStringLiteral("app|notice|No system tray found (no StatusNotifierItem host "
                                         "and no XEmbed tray); starting Quorbi again shows the ring")});
}

} // namespace
