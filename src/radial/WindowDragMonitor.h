#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

namespace quorbi {

class WindowManager;

// While installed on the application, a left press in the ring's panel that travels the window
// manager's threshold moves the panel with the pointer; the moves that do are swallowed, every
// other event passes. Idle while the ring is hidden or in edit mode.
class WindowDragMonitor : public QObject {
    Q_OBJECT
public:
    WindowDragMonitor(WindowManager* windowManager, std::function<QPoint()> cursorPosition, QObject* parent = nullptr);
    ~WindowDragMonitor() override;

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }
    bool isDragging() const { return m_isDragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<WindowManager> m_windowManager;
    std::function<QPoint()> m_cursorPosition;
    bool m_installed = false;
    std::optional<QPoint> m_initialMouseDownLocation;
    std::optional<QPoint> m_initialWindowOrigin;
    bool m_isDragging = false;
};

} // namespace quorbi
