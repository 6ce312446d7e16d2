#pragma once

#include <QWidget>

namespace quorbi {

// A one-point horizontal rule in the separator colour, across the width it is given.
class RingEditorDivider : public QWidget {
    Q_OBJECT
public:
    explicit RingEditorDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorbi
