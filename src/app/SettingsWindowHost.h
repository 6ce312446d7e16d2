#pragma once

#include "app/SettingsWindow.h"
#include "radial/SettingsWindowOpening.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace quorbi::x11 {
class DesktopPlacing;
}

namespace quorbi {

class WindowManaging;

// Opens the settings window, brings it forward when it is open, and keeps the window manager's
// settings-window flag in line with it: set while the window is on screen. Ctrl+, typed into
// any window of the program opens it too. There is one settings window at a time; closing it
// destroys it, its content with it, so the next opening starts afresh. A window already open is
// moved to the desktop the user looks at before it is brought forward. The ring shows the window
// through SettingsWindowOpening. GUI thread.
class SettingsWindowHost : public QObject, public SettingsWindowOpening {
    Q_OBJECT
public:
    static inline const QString windowIdentifier = QStringLiteral("settings");

    // `windowManager` must outlive the host.
    explicit SettingsWindowHost(WindowManaging& windowManager, QObject* parent = nullptr);
    ~SettingsWindowHost() override;

    // Makes the content of each new window (its parent given); none by default.
    using ContentMaker = std::function<QWidget*(QWidget* window)>;
    void setContentMaker(ContentMaker maker) { m_contentMaker = std::move(maker); }
    // Where an open window is moved before it comes forward; none by default. Must outlive the
    // host.
    void setDesktopPlacing(x11::DesktopPlacing* placing) { m_desktopPlacing = placing; }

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
    void bringForward(QWidget* window) const;

    WindowManaging& m_windowManager;
    ContentMaker m_contentMaker;
    x11::DesktopPlacing* m_desktopPlacing = nullptr;
    QPointer<SettingsWindow> m_window;
};

} // namespace quorbi
