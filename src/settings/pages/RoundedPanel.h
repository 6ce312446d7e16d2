#pragma once

#include <QWidget>

namespace quorbi {

// A plain panel of the Hotkeys page: its children on the card fill, clipped to a rounded
// rectangle with continuous corners. Lays out nothing itself.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoundedPanel(qreal radiusPoints, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};

} // namespace quorbi
