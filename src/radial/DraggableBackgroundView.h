#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace quorbi {

class WindowManager;

// What a press on the ring's background does: once the pointer has travelled 8 pixels the ring's
// window follows it; the window manager hears that a window drag began and, on the release, that
// it ended (which starts its cooldown). Fed press, move and release by whichever widget hosts it.
class DraggableBackgroundView : public QObject {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 8.0;

    // `window` is the top-level window that moves (may be null: then nothing moves).
    explicit DraggableBackgroundView(QWidget* window, QObject* parent = nullptr);

    void setWindowManager(WindowManager* windowManager) { m_windowManager = windowManager; }
    void setEnabled(bool enabled) { m_isEnabled = enabled; }
    bool isEnabled() const { return m_isEnabled; }
    // The pointer's position on the screen; default QCursor::pos().
    void setCursorPositionSource(std::function<QPoint()> source) { m_cursorPosition = std::move(source); }

    // A left press on the background.
    void mousePressed();
    // The pointer moved with the button held; true when the move was taken as a window drag.
    bool mouseMoved();
    // The button went up; true when it ended a window drag.
    bool mouseReleased();

    bool isDragging() const { return m_isDragging; }
    bool isMonitoring() const { return m_isMonitoring; }

private:
    QPoint cursorPosition() const;
    void handleDrag();
    void stopMonitoring();

    QPointer<QWidget> m_window;
    QPointer<WindowManager> m_windowManager;
    bool m_isEnabled = true;
    std::optional<QPoint> m_initialMouseDownLocation;
    std::optional<QPoint> m_initialWindowOrigin;
    bool m_isDragging = false;
    bool m_isMonitoring = false;
    std::function<QPoint()> m_cursorPosition;
};

} // namespace quorbi
