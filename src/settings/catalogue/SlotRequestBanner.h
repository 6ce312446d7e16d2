#pragma once

#include <QWidget>

namespace quorbi {

// The banner the Apps page shows while the ring waits for an application to fill one of its
// slots: the `hand.tap.fill` symbol in the accent colour and "Select an app to add to menu" on
// the accent at 15 %, rounded (radius 6). It has no button.
class SlotRequestBanner : public QWidget {
    Q_OBJECT
public:
    explicit SlotRequestBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorbi
