/*
 * Supplies the real system behind the permission checks: a probe of the X11 input layer, a
 * blocking message box and a launcher for the desktop's settings program. system() bundles them as
 * callbacks that hold no state, so each call acts afresh.
 */
#include "triggers/PermissionEnvironment.h"

#include "platform/x11/InputAccess.h"
#include "shared/AppLogger.h"

#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace quorbi::triggers {

namespace {

// Blocks in a nested event loop until the box closes, so other events of the program are still
// handled meanwhile.
int runMessageBox(const PermissionAlert& alert)
{
    QMessageBox box;
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    if (alert.icon.isNull())
        box.setIcon(QMessageBox::Information);
    else
        box.setIconPixmap(QPixmap::fromImage(alert.icon));
    // Kept in the order of alert.buttons, so that a position here is the index to return. The box
    // owns the buttons.
    std::vector<QPushButton*> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i)
        buttons.push_back(
            box.addButton(alert.buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    if (!buttons.empty())
        box.setDefaultButton(buttons.front());
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    }
    // Reached when no listed button counts as clicked. With a single reject button Qt treats
    // Escape as that button, so a two-button alert then gives 1, not -1.
    return -1;
}

// There is no privacy pane to open on Linux; the desktop's own settings program is the closest
// place, when one is installed. It is started without arguments, never through a shell.
void openDesktopSettings(const QString& topic)
{
    static const char* const programs[] = {"gnome-control-center", "systemsettings",    "xfce4-settings-manager",
                                           "mate-control-center",  "cinnamon-settings", "lxqt-config"};
    // The first program found on the search path wins, so the order of the list is the preference.
    for (const char* program : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty()) {
            QProcess::startDetached(path, {});
            return;
        }
    }
    AppLogger::app().info("No desktop settings program found to open for %s", topic);
}

} // namespace

PermissionEnvironment PermissionEnvironment::system()
{
    PermissionEnvironment environment;
    environment.isInputTrusted = [] { return x11::InputAccess::inputLayerWorks(); };
    environment.runAlert = runMessageBox;
    environment.openSettings = openDesktopSettings;
    return environment;
}

} // namespace quorbi::triggers
