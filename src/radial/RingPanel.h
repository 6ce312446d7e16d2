#pragma once

#include "platform/x11/PanelWindowSetup.h"
#include "platform/x11/WindowActivation.h"
#include "platform/x11/WindowInputShape.h"

#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorbi::x11 {
class XConnection;
}

namespace quorbi {

class RingBackdrop;

// The ring's window: a frameless window the window manager leaves alone, so it shows above the
// others on every desktop, off the taskbar and pager, and takes the keyboard itself when shown.
// Without a compositor a clear window shows black, so it paints what the screen showed under it
// as it was mapped and is shaped to the disc that holds the rings; with one it is translucent.
// While shown, windows of ours that open, move, close or paint anew under it are drawn into that
// picture again, and where such a window shows through the panel around the ring's own elements,
// the pointer goes to that window.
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

    // Maps and raises the panel and gives it the input focus with the X time of the event that
    // asked (0: the server's current time). Then grabs the screen under it: the map request has
    // gone out, but nothing of the panel is drawn before the grab, so the grab still shows what
    // lies under it.
    void present(std::uint32_t eventTime);
    void dismiss();
    // Creates the native window, hidden, with its window properties, so the first showing only
    // maps it.
    void prepareNativeWindow();
    // Asks the window manager to activate another window of ours (the settings window); the
    // panel then leaves the keyboard with it.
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

    // Where the ring itself takes the pointer (its discs and buttons), in the panel's coordinates;
    // asked whenever the input shape is worked out. Unset: nowhere.
    void setPointerAreaSource(std::function<QRegion()> source) { m_pointerArea = std::move(source); }
    // Works out again where the shown panel takes the pointer: everywhere, except over a window of
    // ours that lies under it, where only the ring's own pointer area does; the rest of that
    // window's part gets its clicks as if the panel were not there. The content calls it when its
    // elements move; the panel itself when it or one of our windows moves.
    void updateInputShape();
    // Where the panel takes the pointer as last worked out, in its own coordinates; nothing: everywhere.
    const std::optional<QRegion>& inputRegion() const { return m_inputRegion; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShape();
    void prepareDrawingSurface();
    // Our other top-level windows that the picture under the panel shows, back to front.
    QList<QWidget*> ownWindowsUnder() const;
    // What our other top-level windows cover of the panel where it stands now, in its coordinates.
    QRegion ownWindowsArea() const;
    void redrawOwnWindows();
    // No window manager hands the keyboard back to a window it does not manage: when a menu of
    // ours closes over the shown panel, or a window of ours that had the keyboard hides, the
    // panel takes it back itself, unless the keyboard went on to another window of ours since.
    void followKeyboard(QWidget* window, QEvent::Type type);
    void takeKeyboardBack();

    QPointer<x11::XConnection> m_connection;
    x11::PanelWindowSetup m_windowSetup;
    x11::WindowActivation m_activation;
    x11::WindowInputShape m_inputShape;
    std::function<QRegion()> m_pointerArea;
    std::optional<QRegion> m_inputRegion;
    QPointer<QWidget> m_content;
    RingBackdrop* m_backdrop;
    double m_side = 500.0;
    QColor m_tint;
    bool m_hasCompositor = false;
    bool m_propertiesSet = false;
    bool m_ownWindowsDrawn = false;
    bool m_redrawQueued = false;
    bool m_keyboardReturnQueued = false;
    // Another window of ours was shown or activated since the last menu opened over the panel.
    bool m_keyboardHandedOn = false;
    // The window of ours other than the panel that the toolkit last saw get the keyboard.
    QPointer<QWidget> m_keyboardWindow;
};

} // namespace quorbi
