#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace quorbi::desktop {

// The program's icon in the desktop's tray, with its menu. Qt shows it as a StatusNotifierItem
// when a watcher on the session bus reports a registered host, else in an XEmbed tray. With
// neither there is nothing to show it in: that is logged once and the program goes on (it stays
// reachable by being started again). GUI thread.
class Tray : public QObject {
    Q_OBJECT
public:
    Tray(const QIcon& icon, const QString& toolTip, QObject* parent = nullptr);
    ~Tray() override;

    // Not owned; it must outlive the tray or be replaced first.
    void setMenu(QMenu* menu);
    QMenu* menu() const;

    // Puts the icon in the tray, or logs that there is none.
    void show();
    // Takes the icon out of the tray; starting the program again still reaches it.
    void hide();
    bool isVisible() const;

    // Whether a tray host answers now.
    static bool isAvailable();

private:
    QSystemTrayIcon* m_icon;
    bool m_loggedUnavailable = false;
};

} // namespace quorbi::desktop
