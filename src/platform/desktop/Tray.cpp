/*
 * A thin wrapper around one QSystemTrayIcon, which is a child object of the tray and is deleted
 * with it, so the destructor has nothing to do.
 */
#include "platform/desktop/Tray.h"

#include "platform/log/Logger.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace quorbi::desktop {

namespace {

const log::Logger& trayLog()
{
    // Built when the first notice is written, then reused.
    static const log::Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("app"));
    return logger;
}

} // namespace

Tray::Tray(const QIcon& icon, const QString& toolTip, QObject* parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(icon, this))
{
    m_icon->setToolTip(toolTip);
}

Tray::~Tray() = default;

void Tray::setMenu(QMenu* menu)
{
    m_icon->setContextMenu(menu);
}

QMenu* Tray::menu() const
{
    return m_icon->contextMenu();
}

void Tray::show()
{
    // The flag belongs to this object and is never reset: repeated calls of show() without a tray
    // log one notice, even if a tray came and went in between.
    if (!isAvailable() && !m_loggedUnavailable) {
        m_loggedUnavailable = true;
        trayLog().notice("No system tray found (no StatusNotifierItem host and no XEmbed tray); "
                         "starting Quorbi again shows the ring");
    }
    // Shown even so: an XEmbed tray that starts later still picks the icon up.
    m_icon->show();
}

void Tray::hide()
{
    m_icon->hide();
}

bool Tray::isVisible() const
{
    return m_icon->isVisible();
}

bool Tray::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace quorbi::desktop
