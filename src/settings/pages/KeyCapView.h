#pragma once

#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

namespace quorbi {

// One key of the Hotkeys page's on-screen keyboard. A free cap (neither reserved nor assigned)
// follows the pointer and is a drag source: dragged onto a slot of the ring, it gives that slot
// its launch key. Reserved and assigned caps are dimmed, track no hover and start no drag; the
// tooltip says why. The page updates the two flags in place as its key sets change. GUI thread.
class KeyCapView : public QWidget {
    Q_OBJECT
public:
    enum class State {
        available,
        reserved, // whatever the assigned flag says
        assigned,
    };

    static constexpr qreal defaultSize = 40;

    KeyCapView(const QString& key, bool isReserved, bool isAssigned, qreal size = defaultSize,
               QWidget* parent = nullptr);

    // The key as the keyboard row names it, unchanged.
    const QString& key() const { return m_key; }
    bool isReserved() const { return m_isReserved; }
    bool isAssigned() const { return m_isAssigned; }
    bool isHovered() const { return m_isHovered; }
    qreal capSize() const { return m_size; }
    State state() const { return stateFor(m_isReserved, m_isAssigned); }

    // Changes both flags; a cap that stops being free loses its hover look.
    void setFlags(bool isReserved, bool isAssigned);

    // What the cap shows: the key upper-cased.
    QString label() const;
    QString helpText() const { return helpText(m_key, state()); }

    static State stateFor(bool isReserved, bool isAssigned);
    static QString helpText(const QString& key, State state);

    // The drag's payload: a launch-key payload carrying the key unchanged.
    std::unique_ptr<QMimeData> makeMimeData() const;
    // The picture that follows the pointer while dragging, at the given device pixel ratio.
    QPixmap dragPreview(qreal devicePixelRatio) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A drag is about to start with this payload (the drag runs its own event loop after it).
    void dragStarting(const QMimeData* mimeData);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Whether `point` lies on the cap's rounded face (its hit area).
    bool hits(const QPointF& point) const;
    void setHovered(bool hovered);
    void startDrag();
    void refreshDescription();

    QString m_key;
    bool m_isReserved = false;
    bool m_isAssigned = false;
    bool m_isHovered = false;
    qreal m_size = defaultSize;
    bool m_pressed = false;
    QPoint m_pressPosition;
};

} // namespace quorbi
