#include "app/SettingsWindowHost.h"

#include "app/SettingsWindow.h"
#include "platform/x11/DesktopPlacing.h"
#include "shared/WindowManaging.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace quorbi {

SettingsWindowHost::SettingsWindowHost(WindowManaging& windowManager, QObject* parent)
    : QObject(parent)
    , m_windowManager(windowManager)
{
    qApp->installEventFilter(this);
}

SettingsWindowHost::~SettingsWindowHost()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The window reports its closing to the window manager, which may be gone after this host.
    if (m_window) {
        m_window->onAppear = nullptr;
        m_window->onDisappear = nullptr;
        delete m_window.data();
    }
}

QWidget* SettingsWindowHost::findWindow(const QString& identifier)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == identifier)
            return window;
    }
    return nullptr;
}

void SettingsWindowHost::showSettings()
{
    m_windowManager.openSettings();
    if (QWidget* window = findWindow(windowIdentifier)) {
        bringForward(window);
        return;
    }
    openWindow();
}

SettingsWindow* SettingsWindowHost::openWindow()
{
    if (m_window) {
        bringForward(m_window);
        return m_window;
    }
    auto* window = new SettingsWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (m_contentMaker)
        window->setContent(m_contentMaker(window));
    window->onAppear = [this] { windowAppeared(); };
    window->onDisappear = [this] { m_windowManager.setSettingsWindowOpen(false); };
    // The window's own area is centred; the frame the window manager adds goes round it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(), window->size());
        area.moveCenter(screen->availableGeometry().center());
        window->setGeometry(area);
    }
    m_window = window;
    window->show();
    return window;
}

void SettingsWindowHost::windowAppeared()
{
    m_windowManager.setSettingsWindowOpen(true);
    if (QWidget* window = findWindow(windowIdentifier))
        bringForward(window);
}

void SettingsWindowHost::bringForward(QWidget* window) const
{
    // A window open on another desktop comes to this one rather than taking the user there.
    if (m_desktopPlacing && window->isVisible() && window->testAttribute(Qt::WA_WState_Created))
        m_desktopPlacing->moveToCurrentDesktop(static_cast<std::uint32_t>(window->winId()));
    if (!window->isVisible())
        window->show();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

bool SettingsWindowHost::eventFilter(QObject* watched, QEvent* event)
{
    // Any window of ours: the key reaches the filter once for the window and again on its way to
    // the focus widget unless it is taken the first time.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Comma && modifiers == Qt::ControlModifier) {
            showSettings();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorbi
