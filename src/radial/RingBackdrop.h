#pragma once

#include <QImage>
#include <QObject>
#include <QRect>

namespace quorbi {

// What the screen showed under the ring just before it was mapped, and a blurred copy made
// later, off the path from trigger to map. Not retaken while the ring is shown.
class RingBackdrop : public QObject {
    Q_OBJECT
public:
    explicit RingBackdrop(QObject* parent = nullptr);

    // Grabs `rect` (device-independent screen coordinates) of the screen that holds its centre.
    // Forgets the blurred copy. False when no screen could be grabbed.
    bool grab(const QRect& rect);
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
    QImage m_image;
    QImage m_blurred;
    QRect m_rect;
};

} // namespace quorbi
