#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace quorbi {

namespace x11 {
class XConnection;
}

// What the screen showed under the ring as it was mapped, and a blurred copy made later, off the
// path from trigger to map. The screen is not grabbed again while the ring is shown (it would show
// the ring itself); windows of our own that open or move under it are drawn into the picture.
class RingBackdrop : public QObject {
    Q_OBJECT
public:
    // With `connection`, grabs go through memory shared with the server where it offers that.
    explicit RingBackdrop(x11::XConnection* connection = nullptr, QObject* parent = nullptr);

    // Grabs `rect` (device-independent screen coordinates) of the screen that holds its centre.
    // Forgets the blurred copy. False when no screen could be grabbed.
    bool grab(const QRect& rect);
    // The grab with `windows` (top-level widgets of ours, back to front) drawn over it where they
    // lie, as the screen would show them under the ring; no windows: the grab alone. Forgets the
    // blurred copy. Does nothing without a grab.
    void drawWindowsOver(const QList<QWidget*>& windows);
    const QImage& image() const { return m_image; }
    QRect rect() const { return m_rect; }

    // Computes the blurred copy of the grab (once per grab). It is made at a quarter of the size
    // and carries a device pixel ratio to match, so drawn at a point it covers rect().
    void blur();
    const QImage& blurred() const { return m_blurred; }
    // Forgets the grab and its blurred copy, which are of no use while the ring is hidden.
    void clear();

    // A box blur run three times over an image, for the backdrop behind the ring.
    static QImage blurImage(const QImage& image, int radius);

signals:
    void blurredChanged();

private:
    QPointer<x11::XConnection> m_connection;
    // The screen as grabbed; m_image is it with our own windows drawn over.
    QImage m_grab;
    QImage m_image;
    QImage m_blurred;
    QRect m_rect;
};

} // namespace quorbi
