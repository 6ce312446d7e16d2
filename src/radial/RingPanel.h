#pragma once

#include "platform/x11/PanelWindowSetup.h"
#include "platform/x11/WindowActivation.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace quorbi::x11 {
class XConnection;
}

namespace quorbi {

class RingBackdrop;

// The ring's window: a frameless utility window above the others on every desktop, off the
// taskbar and pager, that takes the keyboard when shown. Without a compositor a clear window
// shows black, so it paints what the screen showed under it as it was mapped and is shaped to
// the disc that holds the rings; with one it is translucent. While shown, windows of ours that
// open, move or close under it are drawn into that picture again.
class RingPanel : public QWidget {
    Q_OBJECT
public:
    // `connection` may be null (no X server): window properties and activation are then left to
    // the toolkit.
    explicit RingPanel(x11::XConnection* connection, QWidget* parent = nullptr);
    ~RingPanel() override;

    // Replaces the content widget, which fills the panel (the panel owns it).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // The side as last computed (before rounding up to whole pixels); resizes compare against it.
    double side() const { return m_side; }
    // Places the panel with its top-left corner at (x, y) as a square of `side`, rounded up to
    // whole pixels.
    void setFrame(double x, double y, double side);

    // Maps and raises the panel and asks the window manager to activate it with the X time of
    // the event that asked (0: the server's current time); without a window manager it takes the
    // input focus itself. Then grabs the screen under it: the map request has gone out, but
    // nothing of the panel is drawn before the grab, so the grab still shows what lies under it.
    void present(std::uint32_t eventTime);
    void dismiss();
    // Creates the native window, hidden, with its window properties, so the first showing only
    // maps it.
    void prepareNativeWindow();
    // Asks the window manager to activate another window of ours (the settings window).
    void activateOther(QWidget* window);

    // Whether a compositor ran when the panel was made: then the panel is translucent; else it
    // paints the grabbed backdrop and is shaped to the disc inscribed in it, which holds every
    // ring and slot, so the desktop around the ring stays live.
    bool hasCompositor() const { return m_hasCompositor; }
    RingBackdrop* backdrop() const { return m_backdrop; }

    // The colour the ring's disc is tinted with: without a compositor the panel shows it where
    // it has no picture of the screen (off the screen, or where a drag has moved it since).
    void setTint(const QColor& tint);
    QColor tint() const { return m_tint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShape();
    // Our other top-level windows that the picture under the panel shows, back to front.
    QList<QWidget*> ownWindowsUnder() const;
    void redrawOwnWindows();

    QPointer<x11::XConnection> m_connection;
    x11::PanelWindowSetup m_windowSetup;
    x11::WindowActivation m_activation;
    QPointer<QWidget> m_content;
    RingBackdrop* m_backdrop;
    double m_side = 500.0;
    QColor m_tint;
    bool m_hasCompositor = false;
    bool m_propertiesSet = false;
    bool m_ownWindowsDrawn = false;
    bool m_redrawQueued = false;
};

} // namespace quorbi
