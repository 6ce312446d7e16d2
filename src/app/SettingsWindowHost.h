#pragma once

#include "app/SettingsWindow.h"
#include "radial/SettingsWindowOpening.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace quorbi {

class WindowManaging;

// Opens the settings window, brings it forward when it is open, and keeps the window manager's
// settings-window flag in line with it: set while the window is on screen. Ctrl+, typed into
// any window of the program opens it too. There is one settings window at a time; closing it
// destroys it. The ring shows the window through SettingsWindowOpening. GUI thread.
class SettingsWindowHost : public QObject, public SettingsWindowOpening {
    Q_OBJECT
public:
    static inline const QString windowIdentifier = QStringLiteral("settings");

    // `windowManager` must outlive the host.
    explicit SettingsWindowHost(WindowManaging& windowManager, QObject* parent = nullptr);
    ~SettingsWindowHost() override;

    // The first of the program's top-level windows with this identifier, or null.
    static QWidget* findWindow(const QString& identifier);

    // "Settings...": the window manager's own step, then the open window to the front, or a new
    // window when there is none.
    void showSettings();
    // A new window, centred on the screen; the open one when there is one already.
    SettingsWindow* openWindow();
    // SettingsWindowOpening: the open window brought forward, else a new one.
    void showSettingsWindow() override { openWindow(); }
    SettingsWindow* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowAppeared();
    static void bringForward(QWidget* window);

    WindowManaging& m_windowManager;
    QPointer<SettingsWindow> m_window;
};

} // namespace quorbi
