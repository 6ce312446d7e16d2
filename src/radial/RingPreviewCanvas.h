#pragma once

#include "radial/MenuContentSelection.h"

#include <QWidget>

#include <cstdint>

namespace quorbi {

// The ring editor's preview: every ring as a circle with one dot per slot entry, the selected ring
// in the accent colour with its caption above it. A click selects a ring (RingPreviewGeometry::ringAt).
// As wide as it is given and RingPreviewGeometry::previewHeight high.
class RingPreviewCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal selectedLineWidth = 3.0;
    static constexpr qreal lineWidth = 1.5;
    static constexpr qreal lineOpacity = 0.3;
    static constexpr int captionPixelSize = 10;

    explicit RingPreviewCanvas(QWidget* parent = nullptr);

    void setContent(const RingList& rings, const ShortcutList& shortcuts, std::int64_t selectedRingIndex);

    // The centre of the rings in the canvas.
    QPointF centre() const;

signals:
    void ringClicked(qint64 index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RingList m_rings;
    ShortcutList m_shortcuts;
    std::int64_t m_selectedRingIndex = 0;
    bool m_pressed = false;
};

} // namespace quorbi
